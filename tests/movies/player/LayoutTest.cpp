// Where the layout puts the picture and the bars, for stage sizes in both
// modes and all four aspect-ratio modes, with a 640 x 360 picture.
#include "PlayerMedia.h"
#include "PlayerMovie.h"

#include <QQuickItem>

namespace playertest {
namespace {

struct Box
{
    double x, y, w, h;
};

struct LayoutCase
{
    int width, height;
    bool fullScreen;
    int aspectRatio;
    Box video;
    Box tools; // x, y, width (h unused)
    const char* zoomRate;
};

// Windowed: 27 above, 39 below, 5 at each side; full screen: the whole
// stage, and the play tools across 60 % of it.
const LayoutCase kCases[] = {
    {330, 306, false, 1, {5, 57, 320, 180}, {10, 267, 310, 0}, "50%"},
    {330, 306, false, 0, {5, 27, 320, 240}, {10, 267, 310, 0}, "50%"},
    {330, 306, false, 2, {5, 27, 320, 240}, {10, 267, 310, 0}, "50%"},
    {330, 306, false, 3, {5, 57, 320, 180}, {10, 267, 310, 0}, "50%"},
    {800, 600, false, 1, {5, 71.8125, 790, 444.375}, {10, 561, 780, 0}, "123%"},
    {800, 600, false, 2, {44, 27, 712, 534}, {10, 561, 780, 0}, "111%"},
    {640, 480, false, 3, {5, 56.8125, 630, 354.375}, {10, 441, 620, 0}, "98%"},
    {1280, 720, true, 1, {0, 0, 1280, 720}, {256, 681, 768, 0}, "200%"},
    {1280, 720, true, 0, {0, 0, 1280, 720}, {256, 681, 768, 0}, "200%"},
    {1280, 720, true, 2, {160, 0, 960, 720}, {256, 681, 768, 0}, "150%"},
    {1024, 768, true, 3, {0, 96, 1024, 576}, {205, 729, 614, 0}, "160%"},
    {1024, 768, true, 0, {0, 0, 1024, 768}, {205, 729, 614, 0}, "160%"},
};

using LayoutTest = PlayerMovie;

TEST_F(LayoutTest, TimeTextNeverRunsOverTheButtons)
{
    struct Case
    {
        const char* duration;
        bool cut;
    };
    // 100 hours, then a duration of 1e308 seconds as a file may claim.
    std::string before = Get("Position");
    for (const Case& c : {Case{"360000", false}, Case{"1e308", true}}) {
        Set("videoDuration", c.duration);
        ASSERT_TRUE(WaitFor([&] { return Get("Position") != before; }, 3000));
        before = Get("Position");
        QQuickItem* field = Item("PositionField");
        QQuickItem* open = Item("OpenBut");
        ASSERT_TRUE(WaitFor(
            [&] { return field->property("text").toString().toStdString() == Get("Position"); },
            3000));
        EXPECT_LE(field->x() + field->width(), open->x()) << c.duration;
        EXPECT_LE(field->property("contentWidth").toDouble(), field->width() + 0.5) << c.duration;
        EXPECT_EQ(field->property("truncated").toBool(), c.cut) << Get("Position");
    }
}

TEST_F(LayoutTest, PlacesThePictureAndTheBars)
{
    OpenAndWaitForPicture(Media("640x360"));
    for (const LayoutCase& c : kCases) {
        Set("isFullScreen", c.fullScreen ? "1" : "0");
        Set("AspectRatio", std::to_string(c.aspectRatio));
        Resize(c.width, c.height);
        ResetLayout();
        std::string where = std::to_string(c.width) + "x" + std::to_string(c.height) +
                            (c.fullScreen ? " full" : " windowed") + " ratio " +
                            std::to_string(c.aspectRatio);
        QQuickItem* video = Item("tvvideo");
        EXPECT_NEAR(video->x(), c.video.x, 1e-6) << where;
        EXPECT_NEAR(video->y(), c.video.y, 1e-6) << where;
        EXPECT_NEAR(video->width(), c.video.w, 1e-6) << where;
        EXPECT_NEAR(video->height(), c.video.h, 1e-6) << where;
        QQuickItem* tools = Item("PlayToolsBar");
        EXPECT_DOUBLE_EQ(tools->x(), c.tools.x) << where;
        EXPECT_DOUBLE_EQ(tools->y(), c.tools.y) << where;
        EXPECT_DOUBLE_EQ(tools->width(), c.tools.w) << where;
        const double n = c.tools.w;
        EXPECT_DOUBLE_EQ(Item("MuteBut")->x(), n - 83) << where;
        EXPECT_DOUBLE_EQ(Item("MCVolume")->x(), n - 57) << where;
        EXPECT_DOUBLE_EQ(Item("ProgressBar")->width(), n - 50) << where;
        EXPECT_EQ(Item("PlayToolsBar")->findChild<QQuickItem*>("bg")->isVisible(), c.fullScreen)
            << where;

        EXPECT_DOUBLE_EQ(Item("ResizeBar")->x(), c.width - 14) << where;
        EXPECT_DOUBLE_EQ(Item("ResizeBar")->y(), c.height - 14) << where;
        EXPECT_EQ(Item("ResizeBar")->isVisible(), !c.fullScreen) << where;
        EXPECT_EQ(Item("CaptionBar")->isVisible(), !c.fullScreen) << where;
        EXPECT_DOUBLE_EQ(Item("CaptionBar")->width(), c.width) << where;
        EXPECT_DOUBLE_EQ(Item("CloseBut")->x(), c.width - 18.5) << where;
        EXPECT_DOUBLE_EQ(Item("MinBut")->x(), c.width - 36) << where;
        EXPECT_DOUBLE_EQ(Item("CapTextField")->width(), c.width - 25) << where;
        EXPECT_DOUBLE_EQ(Item("ZoomBar")->y(), c.fullScreen ? 0 : 27) << where;

        QQuickItem* background = Item("Background");
        EXPECT_DOUBLE_EQ(background->width(), c.width) << where;
        EXPECT_DOUBLE_EQ(background->height(), c.height - 27 + 1) << where;
        EXPECT_DOUBLE_EQ(background->opacity(), c.fullScreen ? 0 : 1) << where;

        const double top = c.fullScreen ? 0 : 27, bottom = c.fullScreen ? 0 : 39;
        EXPECT_DOUBLE_EQ(Item("MsgBox")->x(), c.width / 2.0) << where;
        EXPECT_DOUBLE_EQ(Item("MsgBox")->y(), top + (c.height - top - bottom) / 2) << where;
        EXPECT_EQ(Get("ZoomRate"), c.zoomRate) << where;
        EXPECT_EQ(Object("ZoomField")->property("text").toString().toStdString(), c.zoomRate);
    }
}

} // namespace
} // namespace playertest
