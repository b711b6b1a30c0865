// Commands, the keyboard table and the context menu of the player window.
#include "PlayerWindow.h"

#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/MovieContract.h"
#include "windows/player/PlayerCommand.h"
#include "windows/player/PlayerDesktop.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

using playertest::MenuSnapshot;
using playertest::MovieVolume;
using playertest::RightClick;
using playertest::Settle;
using playertest::ShowPlayer;
using playertest::WaitFor;

namespace {

// Every command id the menu and the keys carry.
void CollectMenuIds(std::span<const res::MenuItem> items, std::set<unsigned>& out)
{
    for (const res::MenuItem& item : items) {
        if (item.id != 0)
            out.insert(item.id);
        CollectMenuIds(item.subMenu, out);
    }
}

std::set<unsigned> CommandIdsGiven()
{
    std::set<unsigned> ids;
    CollectMenuIds(res::FindMenuPopup(res::kMenuPlayerContext), ids);
    for (const res::Accelerator& accel : res::FindAcceleratorTable(res::kAccelPlayer))
        ids.insert(accel.command);
    // What the desktop's player controls run.
    for (unsigned id : DesktopCommandIds())
        ids.insert(id);
    return ids;
}

TEST(PlayerCommands, EveryCommandGivenHasOneRowAndEveryRowIsGiven)
{
    const std::set<unsigned> given = CommandIdsGiven();
    std::set<unsigned> rows;
    for (const PlayerCommand& command : PlayerCommands()) {
        EXPECT_NE(command.run, nullptr) << command.id;
        EXPECT_TRUE(rows.insert(command.id).second) << "command " << command.id << " twice";
    }
    for (const AspectItem& item : AspectItems())
        EXPECT_TRUE(rows.insert(item.id).second) << "command " << item.id << " twice";
    for (const GoToItem& item : GoToItems())
        EXPECT_TRUE(rows.insert(item.id).second) << "command " << item.id << " twice";
    for (const PlayerValueCommand& command : PlayerValueCommands()) {
        EXPECT_NE(command.run, nullptr) << command.id;
        EXPECT_TRUE(rows.insert(command.id).second) << "command " << command.id << " twice";
    }
    // The places of the recent files, the list and the subtitle tracks in
    // their sub-menus are no commands: what they stand for is put there when
    // the menu opens.
    std::set<unsigned> commands = given;
    for (unsigned place :
         {res::kCmdRecentFiles, res::kCmdPlaylist, res::kCmdSubtitleTracks, res::kCmdChapters})
        EXPECT_EQ(commands.erase(place), 1u) << place;
    EXPECT_EQ(rows, commands);
}

TEST(PlayerCommands, AlwaysOnTopNeedsAWindowSystemThatKeepsWindowsAbove)
{
    CommandFacts facts;
    EXPECT_TRUE(NeedsMet(CommandNeeds::KeepAbove, facts));
    facts.canKeepAbove = false; // Wayland
    EXPECT_FALSE(NeedsMet(CommandNeeds::KeepAbove, facts));
    facts.playingState = contract::kPlaying;
    EXPECT_FALSE(NeedsMet(CommandNeeds::KeepAbove, facts)) << "a file changes nothing";
}

TEST(PlayerCommands, CommandsThatNeedAFileAreDisabledWithoutOne)
{
    // The table says what needs a file; what needs nothing is few enough to
    // name here, so a row that lost its need shows.
    const std::set<unsigned> needNothing = {res::kCmdOpen,
                                            res::kCmdMute,
                                            res::kCmdVolumeUp,
                                            res::kCmdVolumeDown,
                                            res::kCmdRememberPositions,
                                            res::kCmdSetAsDefault,
                                            res::kCmdAlwaysOnTop,
                                            res::kCmdAbout,
                                            res::kCmdEscape,
                                            res::kCmdPlayFolder,
                                            res::kCmdClose,
                                            res::kCmdClearRecentFiles,
                                            res::kCmdRaise,
                                            res::kCmdSetVolume,
                                            res::kCmdOpenPath};
    std::set<unsigned> needAFile;
    for (const PlayerCommand& command : PlayerCommands()) {
        // Keeping above is the window system's, not the file's.
        const bool noFile =
            command.needs == CommandNeeds::Nothing || command.needs == CommandNeeds::KeepAbove;
        EXPECT_EQ(noFile, needNothing.count(command.id) == 1) << "command " << command.id;
        if (!noFile)
            needAFile.insert(command.id);
    }
    for (const PlayerValueCommand& command : PlayerValueCommands()) {
        EXPECT_EQ(command.needs == CommandNeeds::Nothing, needNothing.count(command.id) == 1)
            << "command " << command.id;
        if (command.needs != CommandNeeds::Nothing)
            needAFile.insert(command.id);
    }
    for (const GoToItem& item : GoToItems())
        needAFile.insert(item.id);
    EXPECT_EQ(needAFile.size(), 29u + 3u + 2u + 9u + 6u);
    // The places of the subtitle tracks and the chapters, as what they stand for.
    needAFile.insert(res::kCmdSubtitleTracks);
    needAFile.insert(res::kCmdChapters);
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    for (unsigned id : CommandIdsGiven())
        EXPECT_EQ(dialog->IsCommandDisabled(id), needAFile.count(id) == 1) << "command " << id;
    // Separators and the sub-menu carry no id.
    EXPECT_FALSE(dialog->IsCommandDisabled(0));
}

// A command whose needs are not met does nothing, from the keys as from the
// menu: the table asks once, before the handler runs.
TEST(PlayerCommands, ACommandWhoseNeedsAreNotMetDoesNothing)
{
    auto dialog = ShowPlayer();
    ASSERT_TRUE(dialog);
    DialogAnswers answers;
    const std::string state = dialog->flash().GetVariable("PlayingState");
    for (const PlayerCommand& command : PlayerCommands()) {
        if (command.needs == CommandNeeds::Nothing || command.needs == CommandNeeds::KeepAbove)
            continue;
        dialog->OnCommand(command.id);
        Settle(20);
        EXPECT_EQ(answers.fileDialogs, 0) << "command " << command.id;
        EXPECT_TRUE(answers.messages.empty()) << "command " << command.id;
        EXPECT_FALSE(dialog->isFullScreen()) << "command " << command.id;
        EXPECT_EQ(dialog->flash().GetVariable("PlayingState"), state) << "command " << command.id;
    }
}

// Closes the window with Esc, as a user does, and starts the next one.
std::unique_ptr<PlayerDialog> CloseAndStartAgain(PlayerDialog& dialog)
{
    dialog.OnCommand(res::kCmdEscape);
    EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    return ShowPlayer();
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
        {"Clear Recent Files", true},
        {"Next File in Folder", false},
        {"Previous File in Folder", false},
        {"Playlist", false},
        {"Play the Folder", true},
        {"Play/Pause", false},
        {"Jump Forward(5s)", false},
        {"Jump Backward(5s)", false},
        {"Go To", false},
        {"Jump Forward(1min)", false},
        {"Jump Backward(1min)", false},
        {"Start", false},
        {"10% of the File", false},
        {"20% of the File", false},
        {"30% of the File", false},
        {"40% of the File", false},
        {"50% of the File", false},
        {"60% of the File", false},
        {"70% of the File", false},
        {"80% of the File", false},
        {"90% of the File", false},
        {"Next Chapter", false},
        {"Previous Chapter", false},
        {"Chapters", false},
        {"Next Frame", false},
        {"Previous Frame", false},
        {"Speed", false},
        {"Faster", false},
        {"Slower", false},
        {"Normal Speed", false},
        {"A-B Loop", false},
        {"Loop and Clip", false},
        {"Set Clip Start", false},
        {"Set Clip End", false},
        {"Clear Clip", false},
        {"Save Clip...", false},
        {"Subtitles", false},
        {"Load Subtitles...", false},
        {"Off", false},
        {"Show/Hide Subtitles", false},
        {"Subtitles Earlier (0.1s)", false},
        {"Subtitles Later (0.1s)", false},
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
        {"Extract Audio...", false},
        {"Save Copy As MP4/MKV...", false},
        {"Save Repaired Copy...", false},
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

    // Every item's key shows after its text, and no item shows another. A
    // command's first key is its item's; the keys of other players beside
    // it come after every item's.
    std::map<unsigned, std::string> keys;
    for (const res::Accelerator& accel : res::FindAcceleratorTable(res::kAccelPlayer))
        keys.emplace(accel.command, res::ShortcutText(accel));
    res::ForEachMenuItem(res::FindMenuPopup(res::kMenuPlayerContext),
                         [&](const res::MenuItem& item) {
                             if (item.IsSeparator() || item.text.front() == '(')
                                 return; // a place for what the menu opens with
                             const std::string text(item.text);
                             ASSERT_TRUE(menu.shortcut.count(text)) << text;
                             EXPECT_EQ(menu.shortcut[text], item.id ? keys[item.id] : "") << text;
                         });
    EXPECT_EQ(menu.shortcut["Jump Forward(5s)"], "Ctrl+RIGHT");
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
