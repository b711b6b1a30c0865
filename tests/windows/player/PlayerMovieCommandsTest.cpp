// What the player window does with the movie's commands, with the real movie.
#include "PlayerWindow.h"

#include "res/CommandIds.h"
#include "res/MovieContract.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QScreen>

using playertest::Settle;
using playertest::ShowPlayer;
using playertest::WaitFor;

namespace {

struct ZoomCase
{
    const char* args;
    QRect start;
    QRect expected;
};

// Centred on the old rectangle, raised to the minimum, and fitted to the
// offscreen screen's 800 x 800: moved to lie on it, and scaled down when
// larger, the picture inside (the size less 10 x 66) keeping its shape.
const ZoomCase kZoomCases[] = {
    {"650x546", {100, 100, 330, 306}, {0, 0, 650, 546}},
    {"331x307", {100, 100, 330, 306}, {100, 100, 331, 307}},
    {"200x100", {100, 100, 330, 306}, {100, 100, 330, 306}},
    {"x500", {100, 100, 330, 306}, {100, 3, 330, 500}},
    {"", {100, 100, 330, 306}, {100, 100, 330, 306}},
    {"410x306", {200, 300, 500, 400}, {245, 347, 410, 306}},
    {"2000x1200", {0, 0, 330, 306}, {0, 0, 800, 516}},
};

TEST(PlayerMovieCommands, SetZoomResizesAroundTheCentreAndStaysOnScreen)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->screen()->availableGeometry(), QRect(0, 0, 800, 800));
    for (const ZoomCase& c : kZoomCases) {
        dialog->setGeometry(c.start);
        ASSERT_TRUE(WaitFor([&] { return dialog->geometry() == c.start; }));
        dialog->OnFSCommand("SetZoom", c.args);
        EXPECT_TRUE(WaitFor([&] { return dialog->geometry() == c.expected; }))
            << "args " << c.args << ": got " << dialog->geometry().x() << ","
            << dialog->geometry().y() << " " << dialog->geometry().width() << "x"
            << dialog->geometry().height();
        // The stage follows the client area.
        EXPECT_EQ(dialog->flash().widget()->geometry(), QRect(QPoint(0, 0), c.expected.size()));
    }
}

TEST(PlayerMovieCommands, TheMinimumSizeIsAWindowManagerHint)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->minimumSize(), QSize(330, 306));
    dialog->resize(200, 100);
    EXPECT_EQ(dialog->size(), QSize(330, 306));
}

TEST(PlayerMovieCommands, UnlistedAndMiscasedCommandsAreIgnored)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    const QRect before = dialog->geometry();
    for (const char* command :
         {"closewindow", "CloseWindowX", "onDuration", "onStatus", "fullscreen", "SETZOOM", ""}) {
        dialog->OnFSCommand(command, "650x546");
        Settle();
        EXPECT_TRUE(dialog->isVisible()) << command;
        EXPECT_EQ(dialog->geometry(), before) << command;
    }
    EXPECT_TRUE(dialog->flvInfo().metaInfo.empty());
}

TEST(PlayerMovieCommands, CloseWindowClosesAfterTheHandlerAndSavesTheVolume)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    playertest::Profile().remove("Volume");
    dialog->OnFSCommand("CloseWindow", "");
    // Posted: the window is still open when the handler returns.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(playertest::Profile().value("Volume").toInt(), 70);
}

TEST(PlayerMovieCommands, MetaInfoLinesAreAppendedInOrder)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    dialog->OnFSCommand("onMetaInfo", "duration = 12.5");
    dialog->OnFSCommand("onMetaInfo", "width = 320");
    EXPECT_EQ(dialog->flvInfo().metaInfo, "duration = 12.5\nwidth = 320\n");
}

TEST(PlayerMovieCommands, DimensionReadsTheMovieNotTheArguments)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    // What the movie holds, whatever the arguments say: first 5 x 7, then
    // nothing again.
    dialog->flash().SetVariable(contract::var::kVideoWidth, "5");
    dialog->flash().SetVariable(contract::var::kVideoHeight, "7");
    dialog->OnFSCommand("onDimension", "640x480");
    EXPECT_EQ(dialog->flvInfo().width, 5);
    EXPECT_EQ(dialog->flvInfo().height, 7);
    dialog->flash().SetVariable(contract::var::kVideoWidth, "0");
    dialog->flash().SetVariable(contract::var::kVideoHeight, "0");
    dialog->OnFSCommand("onDimension", "640x480");
    EXPECT_EQ(dialog->flvInfo().width, 0);
    EXPECT_EQ(dialog->flvInfo().height, 0);
}

TEST(PlayerMovieCommands, FullScreenDoesNothingWithoutAFile)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    const QRect before = dialog->geometry();
    dialog->OnFSCommand("FullScreen", "");
    dialog->OnCommand(res::kCmdFullScreen);
    Settle(200);
    EXPECT_EQ(dialog->flash().GetVariable("isFullScreen"), "0");
    EXPECT_FALSE(dialog->isFullScreen());
    EXPECT_EQ(dialog->geometry(), before);
}

TEST(PlayerMovieCommands, MiniWindowMinimisesAtOnce)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    dialog->OnFSCommand("MiniWindow", "");
    EXPECT_TRUE(dialog->isMinimized());
}

} // namespace
