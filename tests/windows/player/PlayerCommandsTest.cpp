// Commands, the keyboard table and the context menu of the player window.
#include "PlayerWindow.h"

#include "res/CommandIds.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using playertest::MovieVolume;
using playertest::Settle;
using playertest::ShowPlayer;
using playertest::WaitFor;

namespace {

// Without a file, exactly these need one.
const std::map<unsigned, bool> kDisabledWithoutFile = {
    {res::kCmdOpen, false},
    {res::kCmdPlayPause, true},
    {res::kCmdJumpForward, true},
    {res::kCmdJumpBackward, true},
    {res::kCmdMute, false},
    {res::kCmdVolumeUp, false},
    {res::kCmdVolumeDown, false},
    {res::kCmdAspectStretch, false},
    {res::kCmdAspectOriginal, false},
    {res::kCmdAspect4x3, false},
    {res::kCmdAspect16x9, false},
    {res::kCmdZoom50, true},
    {res::kCmdZoom100, true},
    {res::kCmdZoom200, true},
    {res::kCmdFullScreen, true},
    {res::kCmdExtractMp3, true},
    {res::kCmdInformation, true},
    {res::kCmdSetAsDefault, false},
    {res::kCmdAlwaysOnTop, false},
    {res::kCmdAbout, false},
    {0, false},
};

// Closes the window with Esc, as a user does, and starts the next one.
std::unique_ptr<PlayerDialog> CloseAndStartAgain(PlayerDialog& dialog)
{
    dialog.OnCommand(res::kCmdEscape);
    EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    return ShowPlayer();
}

TEST(PlayerCommands, CommandsThatNeedAFileAreDisabledWithoutOne)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    for (const auto& [id, disabled] : kDisabledWithoutFile)
        EXPECT_EQ(dialog->IsCommandDisabled(id), disabled) << "command " << id;
}

TEST(PlayerCommands, VolumeStepsAreSavedAtCloseAndSentAtTheNextStart)
{
    playertest::Profile().remove("Volume");
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(MovieVolume(*dialog), 70);
    for (int i = 0; i < 4; ++i)
        dialog->OnCommand(res::kCmdVolumeDown);
    auto next = CloseAndStartAgain(*dialog);
    EXPECT_EQ(playertest::Profile().value("Volume").toInt(), 30);
    ASSERT_TRUE(next);
    EXPECT_EQ(MovieVolume(*next), 30);
}

TEST(PlayerCommands, MuteTogglesAndClosingWhileMutedSavesTheVolumeNotZero)
{
    playertest::Profile().setValue("Volume", 60);
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    for (const char* muting : {"true", "false", "true"}) {
        dialog->OnCommand(res::kCmdMute);
        EXPECT_EQ(dialog->flash().GetVariable("isMuting"), muting);
    }
    auto next = CloseAndStartAgain(*dialog);
    EXPECT_EQ(playertest::Profile().value("Volume").toInt(), 60);
    ASSERT_TRUE(next);
    EXPECT_EQ(MovieVolume(*next), 60);
    EXPECT_NE(next->flash().GetVariable("isMuting"), "true");
}

struct SavedVolumeCase
{
    QVariant stored;
    int sent;
};

TEST(PlayerCommands, SavedVolumeThatIsMissingOrNotANumberGives70)
{
    const SavedVolumeCase cases[] = {
        {QVariant(), 70},     {QVariant(QStringLiteral("loud")), 70},
        {QVariant(40), 40},   {QVariant(QStringLiteral("20")), 20},
        {QVariant(150), 100}, {QVariant(-5), 0},
    };
    for (const SavedVolumeCase& c : cases) {
        if (c.stored.isValid())
            playertest::Profile().setValue("Volume", c.stored);
        else
            playertest::Profile().remove("Volume");
        auto dialog = ShowPlayer();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(MovieVolume(*dialog), c.sent) << c.stored.toString().toStdString();
    }
}

TEST(PlayerCommands, KeyboardWorksWhileTheMovieHasTheFocus)
{
    playertest::Profile().setValue("Volume", 50);
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QWidget* movie = dialog->flash().widget();
    movie->setFocus();
    ASSERT_TRUE(WaitFor([&] { return movie->hasFocus(); }));
    QTest::keyClick(movie, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(movie, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(MovieVolume(*dialog), 70);
    // Esc outside full screen closes the window through the close path.
    QTest::keyClick(movie, Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(playertest::Profile().value("Volume").toInt(), 70);
}

TEST(PlayerCommands, WheelStepsTheVolumeByNotches)
{
    // What reaches the window once the movie let the wheel pass (the end to
    // end tests turn the real wheel over the movie).
    playertest::Profile().setValue("Volume", 50);
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    // Deltas in order, and the volume after each: a notch is 120, smaller
    // deltas (a touchpad's) add up to one.
    const std::pair<int, int> steps[] = {
        {120, 60}, {240, 80}, {-120, 70}, {60, 70}, {60, 80}, {-40, 80}, {-80, 70},
    };
    const QPointF point(dialog->width() / 2.0, dialog->height() / 3.0);
    for (const auto& [delta, volume] : steps) {
        QWheelEvent wheel(point, dialog->mapToGlobal(point), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(dialog.get(), &wheel);
        EXPECT_EQ(MovieVolume(*dialog), volume) << "after " << delta;
    }
}

TEST(PlayerCommands, AspectItemsSetTheVariable)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    const std::pair<unsigned, const char*> cases[] = {
        {res::kCmdAspect16x9, "3"},
        {res::kCmdAspectStretch, "0"},
        {res::kCmdAspect4x3, "2"},
        {res::kCmdAspectOriginal, "1"},
    };
    for (const auto& [id, value] : cases) {
        dialog->OnCommand(id);
        EXPECT_EQ(dialog->flash().GetVariable("AspectRatio"), value);
    }
}

TEST(PlayerCommands, AlwaysOnTopTogglesAndKeepsTheWindowOpen)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    const QRect before = dialog->geometry();
    dialog->OnCommand(res::kCmdAlwaysOnTop);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog->isVisible());
    dialog->OnCommand(res::kCmdAlwaysOnTop);
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->geometry(), before);
}

struct MenuSnapshot
{
    std::map<std::string, bool> enabled;
    std::map<std::string, bool> checked;
};

void Collect(QMenu* menu, MenuSnapshot& out)
{
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const std::string text = action->text().section('\t', 0, 0).toStdString();
        out.enabled[text] = action->isEnabled();
        out.checked[text] = action->isChecked();
        if (action->menu())
            Collect(action->menu(), out);
    }
}

// Right-clicks the movie, records the menu as shown, and picks `choose` (or
// dismisses the menu when it is empty).
MenuSnapshot RightClick(PlayerDialog& dialog, const std::string& choose = {})
{
    MenuSnapshot snapshot;
    bool seen = false;
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen = true;
        Collect(menu, snapshot);
        QAction* pick = nullptr;
        for (QAction* action : menu->actions())
            if (!choose.empty() && action->text().section('\t', 0, 0).toStdString() == choose)
                pick = action;
        if (pick) {
            menu->setActiveAction(pick);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    QTest::mouseClick(dialog.flash().widget(), Qt::RightButton, {}, QPoint(165, 150));
    WaitFor([&] { return seen; }, 2000);
    return snapshot;
}

TEST(PlayerCommands, ContextMenuGreysWhatNeedsAFile)
{
    playertest::Profile().remove("RecentFiles");
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    MenuSnapshot menu = RightClick(*dialog);
    const std::map<std::string, bool> expected = {
        {"Open...", true},
        // Nothing opened yet: no list, no folder.
        {"Recent Files", false},
        {"Next File in Folder", false},
        {"Previous File in Folder", false},
        {"Play/Pause", false},
        {"Jump Forward(5s)", false},
        {"Jump Backward(5s)", false},
        {"Go To", false},
        {"Jump Forward(1min)", false},
        {"Jump Backward(1min)", false},
        {"Start", false},
        {"10%", false},
        {"20%", false},
        {"30%", false},
        {"40%", false},
        {"50%", false},
        {"60%", false},
        {"70%", false},
        {"80%", false},
        {"90%", false},
        {"Next Frame", false},
        {"Previous Frame", false},
        {"Speed", false},
        {"Faster", false},
        {"Slower", false},
        {"Normal Speed", false},
        {"Mute", true},
        {"Increase Volume", true},
        {"Decrease Volume", true},
        {"Aspect Ratio", true},
        {"Stretch to Window", true},
        {"Original Aspect Ratio", true},
        {"Scale to 4:3", true},
        {"Scale to 16:9", true},
        {"50%", false},
        {"100%", false},
        {"200%", false},
        {"Full Screen", false},
        {"Save Screenshot", false},
        {"Extract MP3...", false},
        {"Information...", false},
        {"Remember Positions", true},
        {"Set as Default ZAZ Uzeraz", true},
        {"Always on Top", true},
        {"About...", true},
    };
    EXPECT_EQ(menu.enabled, expected);
    EXPECT_TRUE(menu.checked["Original Aspect Ratio"]);
    EXPECT_FALSE(menu.checked["Always on Top"]);
    EXPECT_TRUE(menu.checked["Remember Positions"]);
}

TEST(PlayerCommands, ContextMenuTicksFollowTheState)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    RightClick(*dialog, "Always on Top");
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    dialog->OnCommand(res::kCmdAspect16x9);
    MenuSnapshot menu = RightClick(*dialog);
    EXPECT_TRUE(menu.checked["Always on Top"]);
    EXPECT_TRUE(menu.checked["Scale to 16:9"]);
    EXPECT_FALSE(menu.checked["Original Aspect Ratio"]);
    EXPECT_FALSE(menu.checked["Stretch to Window"]);
    dialog->flash().SetVariable("AspectRatio", "7");
    menu = RightClick(*dialog);
    for (const char* item :
         {"Stretch to Window", "Original Aspect Ratio", "Scale to 4:3", "Scale to 16:9"})
        EXPECT_FALSE(menu.checked[item]) << item;
}

} // namespace
