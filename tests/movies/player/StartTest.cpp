// The movie as the window finds it right after loading it.
#include "PlayerMovie.h"

#include <QDesktopServices>
#include <QQuickItem>

namespace playertest {
namespace {

using StartTest = PlayerMovie;

TEST_F(StartTest, VariablesHoldTheirInitialValues)
{
    const std::pair<const char*, const char*> expected[] = {
        {"FlashWidth", "330"},
        {"FlashHeight", "306"},
        {"PlayingState", "-1"},
        {"isFullScreen", "0"},
        {"AspectRatio", "1"},
        {"CaptionBarHeight", "27"},
        {"PlayToolsBarHeight", "39"},
        {"videoWidth", "0"},
        {"videoHeight", "0"},
        {"PlayingPosition", "0"},
        {"DownloadPosition", "0"},
        {"isMuting", "false"},
        {"SoundVolume", "100"},
        {"PlaybackSpeed", "1"},
        {"videoDuration", ""},
        {"videoName", ""},
        {"Position", ""},
        {"ZoomRate", ""},
    };
    for (auto [name, value] : expected)
        EXPECT_EQ(Get(name), value) << name;
}

TEST_F(StartTest, ShowsTheWelcomePanelAndTheInitialFieldTexts)
{
    EXPECT_EQ(StateOf("MsgBox"), "welcome");
    EXPECT_TRUE(Item("WelcomePanel")->isVisible());
    EXPECT_EQ(Object("CapTextField")->property("text").toString(), "Tavrin ZAZ Uzeraz");
    EXPECT_EQ(Object("PositionField")->property("text").toString(), "No Video");
    EXPECT_EQ(Object("ZoomField")->property("text").toString(), "100%");
    EXPECT_EQ(StateOf("ZoomBar"), "hidden");
    EXPECT_EQ(StateOf("PlayToolsBar"), "windowed");
    EXPECT_EQ(StateOf("CaptionBar"), "Show");
    RunFrames(45);
    EXPECT_EQ(StateOf("MsgBox"), "welcome") << "the welcome panel is held";
}

TEST_F(StartTest, NamedClipsStartWhereTheyWerePlaced)
{
    struct Place
    {
        const char* name;
        double x, y;
    };
    const Place places[] = {{"Background", 0, 27},    {"CaptionBar", 0, 0},    {"tvvideo", 5, 27},
                            {"PlayToolsBar", 5, 268}, {"ResizeBar", 316, 293}, {"ZoomBar", 5, 27},
                            {"MsgBox", 165, 147}};
    for (const Place& p : places) {
        QQuickItem* item = Item(p.name);
        ASSERT_TRUE(item) << p.name;
        EXPECT_DOUBLE_EQ(item->x(), p.x) << p.name;
        EXPECT_DOUBLE_EQ(item->y(), p.y) << p.name;
    }
    EXPECT_DOUBLE_EQ(Item("tvvideo")->width(), 320);
    EXPECT_DOUBLE_EQ(Item("tvvideo")->height(), 240);
}

TEST_F(StartTest, PausePlayWithoutAFileDoesNothing)
{
    EXPECT_EQ(PausePlay(), "<undefined/>");
    EXPECT_EQ(Get("PlayingState"), "-1");
}

TEST_F(StartTest, ButtonsSendTheirCommands)
{
    struct Case
    {
        const char* item;
        const char* command;
    };
    // The caption buttons act on press, the open buttons on release.
    const Case cases[] = {{"CloseBut", "CloseWindow"},
                          {"MinBut", "MiniWindow"},
                          {"OpenBut", "OpenFLV"},
                          {"WelcomeOpenBut", "OpenFLV"}};
    for (const Case& c : cases) {
        ClearCommands();
        QPointF p = CentreOf(c.item);
        MouseMove(p);
        MousePress(p);
        bool onPress = !ArgsOf(c.command).empty();
        MouseRelease(p);
        ASSERT_EQ(ArgsOf(c.command).size(), 1u) << c.item;
        EXPECT_EQ(ArgsOf(c.command)[0], "") << c.item;
        EXPECT_EQ(onPress, std::string(c.command) != "OpenFLV") << c.item;
    }
}

TEST_F(StartTest, TheWelcomeLinkOpensTheMakersSite)
{
    LinkCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    RunFrames(10);
    Click(CentreOf("WelcomeLink"));
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(catcher.urls, std::vector<std::string>{"https://www.tavrin-digital.com/uzeraz"});
    EXPECT_TRUE(m_commands.empty()) << Dump();
}

TEST_F(StartTest, SetWindowActiveSwitchesTheCaptionLook)
{
    QObject* bg = Item("CaptionBar")->findChild<QObject*>("bg");
    ASSERT_TRUE(bg);
    SetWindowActive(0);
    EXPECT_EQ(bg->property("state").toString(), "inactive");
    SetWindowActive(1);
    EXPECT_EQ(bg->property("state").toString(), "active");
}

} // namespace
} // namespace playertest
