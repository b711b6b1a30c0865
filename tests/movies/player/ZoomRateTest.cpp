// The window size asked for at 50, 100 and 200 % in each aspect-ratio mode.
#include "PlayerMedia.h"
#include "PlayerMovie.h"

namespace playertest {
namespace {

struct ZoomCase
{
    const char* file;
    int aspectRatio;
    int rate; // 3: 50 %, 1: 100 %, 2: 200 %
    const char* size;
};

// The picture grows to a 4:3 or 16:9 box, never shrinks; halves round to
// the nearest pixel; the window adds 10 across and 27 + 39 down.
const ZoomCase kCases[] = {
    {"640x360", 0, 1, "650x426"}, {"640x360", 0, 2, "1290x786"},  {"640x360", 0, 3, "330x246"},
    {"640x360", 1, 1, "650x426"}, {"640x360", 1, 2, "1290x786"},  {"640x360", 1, 3, "330x246"},
    {"640x360", 2, 1, "650x546"}, {"640x360", 2, 2, "1290x1026"}, {"640x360", 2, 3, "330x306"},
    {"640x360", 3, 1, "650x426"}, {"640x360", 3, 2, "1290x786"},  {"640x360", 3, 3, "330x246"},
    {"321x241", 0, 1, "331x307"}, {"321x241", 0, 2, "652x548"},   {"321x241", 0, 3, "171x187"},
    {"321x241", 1, 1, "331x307"}, {"321x241", 1, 2, "652x548"},   {"321x241", 1, 3, "171x187"},
    {"321x241", 2, 1, "331x307"}, {"321x241", 2, 2, "652x548"},   {"321x241", 2, 3, "171x187"},
    {"321x241", 3, 1, "438x307"}, {"321x241", 3, 2, "866x548"},   {"321x241", 3, 3, "224x187"},
    {"320x240", 0, 1, "330x306"}, {"320x240", 1, 2, "650x546"},   {"320x240", 2, 3, "170x186"},
    {"320x240", 3, 1, "437x306"}, {"320x240", 3, 2, "864x546"},   {"320x240", 3, 3, "224x186"},
};

using ZoomRateTest = PlayerMovie;

TEST_F(ZoomRateTest, AsksForTheWindowSizeOfEachRateAndRatio)
{
    std::string open;
    for (const ZoomCase& c : kCases) {
        if (open != c.file) {
            OpenAndWaitForPicture(Media(c.file));
            open = c.file;
        }
        Set("AspectRatio", std::to_string(c.aspectRatio));
        ClearCommands();
        EXPECT_EQ(SetZoomRate(c.rate), "<undefined/>");
        std::string size;
        ASSERT_TRUE(WaitForCommand("SetZoom", 2000, &size));
        EXPECT_EQ(size, c.size) << c.file << " ratio " << c.aspectRatio << " rate " << c.rate;
        EXPECT_EQ(ArgsOf("SetZoom").size(), 1u);
    }
}

TEST_F(ZoomRateTest, TheZoomBarButtonsAskForTheirZoomAndFullScreen)
{
    OpenAndWaitForPicture(Media("320x240"));
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"Zoom100But", {"SetZoom", "330x306"}},
        {"Zoom200But", {"SetZoom", "650x546"}},
        {"FullScreenBut", {"FullScreen", ""}},
    };
    for (auto& [button, command] : cases) {
        ClearCommands();
        QPointF p = CentreOf(button);
        MouseMove(p);
        EXPECT_EQ(StateOf("ZoomBar"), "shown");
        MousePress(p);
        MouseRelease(p);
        ASSERT_TRUE(WaitForCommand(command.first, 2000)) << button;
        EXPECT_EQ(ArgsOf(command.first).back(), command.second) << button;
    }
}

} // namespace
} // namespace playertest
