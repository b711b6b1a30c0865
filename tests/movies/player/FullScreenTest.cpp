// Full screen: the hint, the bars fading after their delays, the pointer
// hiding with the play-tools bar and coming back with a move over the video.
#include "PlayerMedia.h"
#include "PlayerMovie.h"

#include <QQuickItem>

namespace playertest {
namespace {

class FullScreenTest : public PlayerMovie
{
protected:
    void EnterFullScreen()
    {
        // Long enough to be still playing when the bars have come and gone twice.
        OpenAndWaitForPicture(Media("long"));
        // As the window does it: flag, size, then the layout pass.
        Set("isFullScreen", "1");
        Resize(1280, 720);
        ResetLayout();
    }
};

TEST_F(FullScreenTest, TheHintShowsForFortyFrames)
{
    EnterFullScreen();
    EXPECT_EQ(StateOf("MsgBox"), "hint");
    RunFrames(5); // it fades in
    EXPECT_TRUE(Item("HintPanel")->isVisible());
    RunFrames(25);
    EXPECT_EQ(StateOf("MsgBox"), "hint");
    RunFrames(15);
    EXPECT_EQ(StateOf("MsgBox"), "empty");
}

TEST_F(FullScreenTest, BarsFadeAfterTheirDelaysAndThePointerHides)
{
    EnterFullScreen();
    EXPECT_EQ(StateOf("PlayToolsBar"), "fullShown");
    EXPECT_EQ(StateOf("ZoomBar"), "shown");
    EXPECT_FALSE(PointerHidden());

    // The zoom bar lasts 90 frames, the play-tools bar 150.
    RunFrames(80);
    EXPECT_EQ(StateOf("ZoomBar"), "shown");
    RunFrames(25);
    EXPECT_NE(StateOf("ZoomBar"), "shown");
    EXPECT_EQ(StateOf("PlayToolsBar"), "fullShown");
    RunFrames(15);
    EXPECT_EQ(StateOf("ZoomBar"), "hidden");
    EXPECT_FALSE(Item("ZoomBar")->isVisible());
    RunFrames(20);
    EXPECT_EQ(StateOf("PlayToolsBar"), "fullShown");
    EXPECT_FALSE(PointerHidden());
    RunFrames(30);
    EXPECT_EQ(StateOf("PlayToolsBar"), "gone");
    EXPECT_TRUE(PointerHidden());
    // Gone means gone: no slider, no buttons.
    EXPECT_EQ(Item("MCVolume"), nullptr);
    EXPECT_EQ(Item("PlayBut"), nullptr);
}

TEST_F(FullScreenTest, APointerMoveOverTheVideoBringsBothBack)
{
    EnterFullScreen();
    RunFrames(175);
    ASSERT_EQ(StateOf("PlayToolsBar"), "gone");
    ASSERT_TRUE(PointerHidden());

    MouseMove({640, 300});
    EXPECT_EQ(StateOf("PlayToolsBar"), "fullShown");
    EXPECT_EQ(StateOf("ZoomBar"), "shown");
    EXPECT_FALSE(PointerHidden());
    ASSERT_TRUE(Item("PlayBut"));
    EXPECT_EQ(Item("PlayBut")->property("symbol").toString(), "pause");
    ASSERT_TRUE(Item("MCVolume"));

    // Outside the picture (the side bars of a 4:3 picture) nothing happens.
    RunFrames(175);
    ASSERT_EQ(StateOf("PlayToolsBar"), "gone");
    MouseMove({20, 300});
    EXPECT_EQ(StateOf("PlayToolsBar"), "gone");
    EXPECT_TRUE(PointerHidden());
}

// The bar lies over the picture, so moving the pointer over its buttons keeps
// it up like any move over the picture.
TEST_F(FullScreenTest, MovesOverTheBarKeepItUp)
{
    EnterFullScreen();
    for (int i = 0; i < 4; ++i) {
        RunFrames(60);
        QPointF p = CentreOf(i % 2 ? "MuteBut" : "ProgressBar");
        MouseMove(p + QPointF(i, 0));
    }
    EXPECT_EQ(StateOf("PlayToolsBar"), "fullShown");
    EXPECT_GT(Item("PlayToolsBar")->property("showDelay").toInt(), 140);
}

TEST_F(FullScreenTest, TheVolumeWithoutTheSliderComesFromTheSound)
{
    VolumeChanging(60);
    EnterFullScreen();
    RunFrames(175);
    ASSERT_EQ(Item("MCVolume"), nullptr);
    EXPECT_EQ(ReadValueAnswer(VolumeChanging("+")), 70);
    Mute();
    Mute();
    EXPECT_NEAR(m_root->findChild<QObject*>("snd")->property("volume").toDouble(), 70, 1e-6);
    MouseMove({640, 300});
    ASSERT_TRUE(Item("VolumeBar"));
    EXPECT_NEAR(Item("VolumeBar")->x(), 70 * 38 / 100.0 - 38, 1e-9);
}

TEST_F(FullScreenTest, MenuMessagesShowAndHideThePointer)
{
    EnterFullScreen();
    // While the bar is up, closing the menu leaves the pointer alone.
    onAppMessage("show_menu");
    onAppMessage("hide_menu");
    EXPECT_FALSE(PointerHidden());

    RunFrames(175);
    ASSERT_TRUE(PointerHidden());
    onAppMessage("show_menu");
    EXPECT_FALSE(PointerHidden());
    onAppMessage("something else");
    EXPECT_FALSE(PointerHidden());
    onAppMessage("hide_menu");
    EXPECT_TRUE(PointerHidden());
}

TEST_F(FullScreenTest, WindowedAgainTheBarsAreBack)
{
    EnterFullScreen();
    RunFrames(175);
    Set("isFullScreen", "0");
    Resize(330, 306);
    ResetLayout();
    EXPECT_EQ(StateOf("PlayToolsBar"), "windowed");
    EXPECT_FALSE(PointerHidden());
    EXPECT_TRUE(Item("CaptionBar")->isVisible());
    EXPECT_TRUE(Item("MCVolume"));
    onAppMessage("hide_menu");
    EXPECT_FALSE(PointerHidden());
    RunFrames(170);
    EXPECT_EQ(StateOf("PlayToolsBar"), "windowed");
}

} // namespace
} // namespace playertest
