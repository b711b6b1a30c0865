#include "res/Menus.h"

#include "res/CommandIds.h"

#include <QKeySequence>

#include <array>

namespace res {
namespace {

constexpr Shortcut Key(int key)
{
    return {key, Qt::NoModifier};
}

constexpr Shortcut Ctrl(int key)
{
    return {key, Qt::ControlModifier};
}

constexpr Shortcut Alt(int key)
{
    return {key, Qt::AltModifier};
}

constexpr Shortcut CtrlShift(int key)
{
    return {key, Qt::ControlModifier | Qt::ShiftModifier};
}

constexpr Shortcut Shift(int key)
{
    return {key, Qt::ShiftModifier};
}

constexpr MenuItem kAspectItems[] = {
    {kCmdAspectStretch, "Stretch to Window", {}, {}},
    {0, "", {}, {}},
    {kCmdAspectOriginal, "Original Aspect Ratio", {}, {}},
    {kCmdAspect4x3, "Scale to 4:3", {}, {}},
    {kCmdAspect16x9, "Scale to 16:9", {}, {}},
};

// Typed characters: the keypad's digits and any layout's brackets give them too.
constexpr Shortcut Char(int key)
{
    return {key, Qt::NoModifier, true};
}

constexpr MenuItem kChapterItems[] = {
    // The open file's chapters are put here when the menu opens.
    {kCmdChapters, "(the chapters)", {}, {}},
};

constexpr MenuItem kGoToItems[] = {
    {kCmdJumpForwardMinute, "Jump Forward(1min)", Key(Qt::Key_Up), {}},
    {kCmdJumpBackwardMinute, "Jump Backward(1min)", Key(Qt::Key_Down), {}},
    {0, "", {}, {}},
    {kCmdGoToStart, "Start", Key(Qt::Key_Home), {}},
    {0, "", {}, {}},
    {0, "", {}, {}},
    {kCmdGoToPercent + 1, "10% of the File", Char(Qt::Key_1), {}},
    {kCmdGoToPercent + 2, "20% of the File", Char(Qt::Key_2), {}},
    {kCmdGoToPercent + 3, "30% of the File", Char(Qt::Key_3), {}},
    {kCmdGoToPercent + 4, "40% of the File", Char(Qt::Key_4), {}},
    {kCmdGoToPercent + 5, "50% of the File", Char(Qt::Key_5), {}},
    {kCmdGoToPercent + 6, "60% of the File", Char(Qt::Key_6), {}},
    {kCmdGoToPercent + 7, "70% of the File", Char(Qt::Key_7), {}},
    {kCmdGoToPercent + 8, "80% of the File", Char(Qt::Key_8), {}},
    {kCmdGoToPercent + 9, "90% of the File", Char(Qt::Key_9), {}},
    {0, "", {}, {}},
    // Page Up and Down are the files'; these are other players' chapter keys.
    {kCmdNextChapter, "Next Chapter", Shift(Qt::Key_N), {}},
    {kCmdPreviousChapter, "Previous Chapter", Shift(Qt::Key_P), {}},
    {0, "Chapters", {}, kChapterItems},
};

constexpr MenuItem kSpeedItems[] = {
    {kCmdFaster, "Faster", Char(Qt::Key_BracketRight), {}},
    {kCmdSlower, "Slower", Char(Qt::Key_BracketLeft), {}},
    {kCmdNormalSpeed, "Normal Speed", Key(Qt::Key_Backspace), {}},
};

constexpr MenuItem kRecentItems[] = {
    // The files opened last are put here when the menu opens.
    {kCmdRecentFiles, "(the recent files)", {}, {}},
    {0, "", {}, {}},
    {kCmdClearRecentFiles, "Clear Recent Files", {}, {}},
};

constexpr MenuItem kPlaylistItems[] = {
    // The files of the list are put here when the menu opens.
    {kCmdPlaylist, "(the files of the list)", {}, {}},
};

constexpr MenuItem kSubtitleItems[] = {
    {kCmdLoadSubtitles, "Load Subtitles...", {}, {}},
    {0, "", {}, {}},
    {kCmdSubtitlesOff, "Off", {}, {}},
    // The tracks on offer are put here when the menu opens.
    {kCmdSubtitleTracks, "(the subtitle tracks)", {}, {}},
    {0, "", {}, {}},
    {kCmdToggleSubtitles, "Show/Hide Subtitles", Key(Qt::Key_V), {}},
    {kCmdSubtitlesEarlier, "Subtitles Earlier (0.1s)", Key(Qt::Key_Z), {}},
    {kCmdSubtitlesLater, "Subtitles Later (0.1s)", Key(Qt::Key_X), {}},
};

// The spans of the file: the loop that plays again and again, and the clip
// to save. I and O as in other editors of film: the start and the end at
// the time shown.
constexpr MenuItem kSpanItems[] = {
    {kCmdAbLoop, "A-B Loop", Key(Qt::Key_L), {}},
    {0, "", {}, {}},
    {kCmdClipStart, "Set Clip Start", Key(Qt::Key_I), {}},
    {kCmdClipEnd, "Set Clip End", Key(Qt::Key_O), {}},
    {kCmdClearClip, "Clear Clip", {}, {}},
    {0, "", {}, {}},
    {kCmdSaveClip, "Save Clip...", Key(Qt::Key_E), {}},
};

constexpr MenuItem kPlayerContext[] = {
    {kCmdOpen, "Open...", Ctrl(Qt::Key_O), {}},
    {0, "Recent Files", {}, kRecentItems},
    {kCmdNextFile, "Next File in Folder", Key(Qt::Key_PageDown), {}},
    {kCmdPreviousFile, "Previous File in Folder", Key(Qt::Key_PageUp), {}},
    {0, "Playlist", {}, kPlaylistItems},
    {kCmdPlayFolder, "Play the Folder", {}, {}},
    {0, "", {}, {}},
    {kCmdPlayPause, "Play/Pause", Key(Qt::Key_Space), {}},
    {kCmdJumpForward, "Jump Forward(5s)", Ctrl(Qt::Key_Right), {}},
    {kCmdJumpBackward, "Jump Backward(5s)", Ctrl(Qt::Key_Left), {}},
    {0, "Go To", {}, kGoToItems},
    {kCmdNextFrame, "Next Frame", Char(Qt::Key_Period), {}},
    {kCmdPreviousFrame, "Previous Frame", Char(Qt::Key_Comma), {}},
    {0, "Speed", {}, kSpeedItems},
    {0, "Loop and Clip", {}, kSpanItems},
    {0, "Subtitles", {}, kSubtitleItems},
    {0, "", {}, {}},
    {kCmdMute, "Mute", Key(Qt::Key_M), {}},
    {kCmdVolumeUp, "Increase Volume", Ctrl(Qt::Key_Up), {}},
    {kCmdVolumeDown, "Decrease Volume", Ctrl(Qt::Key_Down), {}},
    {0, "", {}, {}},
    {0, "Aspect Ratio", {}, kAspectItems},
    // Alt+1 is matched by the typed character, so the keypad's 1 gives it
    // too; 2 and 3 by the key.
    {kCmdZoom50, "50%", {Qt::Key_1, Qt::AltModifier, true}, {}},
    {kCmdZoom100, "100%", Alt(Qt::Key_2), {}},
    {kCmdZoom200, "200%", Alt(Qt::Key_3), {}},
    {kCmdFullScreen, "Full Screen", Alt(Qt::Key_Return), {}},
    {0, "", {}, {}},
    {kCmdScreenshot, "Save Screenshot", Key(Qt::Key_S), {}},
    {kCmdExtractMp3, "Extract MP3...", Ctrl(Qt::Key_E), {}},
    {kCmdExtractAudio, "Extract Audio...", CtrlShift(Qt::Key_E), {}},
    {kCmdSaveCopyAs, "Save Copy As MP4/MKV...", CtrlShift(Qt::Key_S), {}},
    {kCmdSaveRepairedCopy, "Save Repaired Copy...", Ctrl(Qt::Key_R), {}},
    {kCmdInformation, "Information...", Ctrl(Qt::Key_I), {}},
    {0, "", {}, {}},
    {kCmdRememberPositions, "Remember Positions", {}, {}},
    {kCmdSetAsDefault, "Set as Default ZAZ Uzeraz", {}, {}},
    {kCmdAlwaysOnTop, "Always on Top", {}, {}},
    {0, "", {}, {}},
    {kCmdAbout, "About...", Ctrl(Qt::Key_A), {}},
};

// Commands that only a key gives, and the keys of other players beside
// those the menu shows.
constexpr MenuItem kPlayerKeysOnly[] = {
    {kCmdEscape, "", Key(Qt::Key_Escape), {}},
    {kCmdJumpForward, "", Key(Qt::Key_Right), {}},
    {kCmdJumpBackward, "", Key(Qt::Key_Left), {}},
    {kCmdGoToStart, "", Char(Qt::Key_0), {}},
    {kCmdFullScreen, "", Key(Qt::Key_F), {}},
    {kCmdClose, "", Key(Qt::Key_Q), {}},
    // The keyboard's media keys (XF86AudioPlay and the rest); most have one
    // key for play and pause.
    {kCmdPlayPause, "", Key(Qt::Key_MediaPlay), {}},
    {kCmdPlayPause, "", Key(Qt::Key_MediaTogglePlayPause), {}},
    {kCmdPause, "", Key(Qt::Key_MediaPause), {}},
    {kCmdStop, "", Key(Qt::Key_MediaStop), {}},
    {kCmdNextFile, "", Key(Qt::Key_MediaNext), {}},
    {kCmdPreviousFile, "", Key(Qt::Key_MediaPrevious), {}},
};

constexpr std::size_t CountShortcuts(std::span<const MenuItem> items)
{
    std::size_t count = 0;
    ForEachMenuItem(items, [&](const MenuItem& item) { count += item.shortcut.key != 0; });
    return count;
}

constexpr void CollectAccelerators(std::span<const MenuItem> items, Accelerator*& out)
{
    ForEachMenuItem(items, [&](const MenuItem& item) {
        if (item.shortcut.key != 0)
            *out++ = Accelerator{item.shortcut, item.id};
    });
}

constexpr auto kPlayerAccelerators = [] {
    std::array<Accelerator, CountShortcuts(kPlayerContext) + CountShortcuts(kPlayerKeysOnly)>
        table{};
    Accelerator* out = table.data();
    CollectAccelerators(kPlayerContext, out);
    CollectAccelerators(kPlayerKeysOnly, out);
    return table;
}();

} // namespace

std::string ShortcutText(const Shortcut& shortcut)
{
    std::string text;
    if (shortcut.modifiers.testFlag(Qt::ControlModifier))
        text += "Ctrl+";
    if (shortcut.modifiers.testFlag(Qt::AltModifier))
        text += "Alt+";
    if (shortcut.modifiers.testFlag(Qt::ShiftModifier))
        text += "Shift+";
    // The names the menu has always shown; every other key as the toolkit
    // names it ("O", "1", "Space", "Esc", "F5").
    switch (shortcut.key) {
    case Qt::Key_Left:
        return text + "LEFT";
    case Qt::Key_Right:
        return text + "RIGHT";
    case Qt::Key_Up:
        return text + "UP";
    case Qt::Key_Down:
        return text + "DOWN";
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return text + "Enter";
    default:
        return text + QKeySequence(shortcut.key).toString(QKeySequence::PortableText).toStdString();
    }
}

std::string MenuItem::Label() const
{
    if (shortcut.key == 0)
        return std::string(text);
    return std::string(text) + "\t" + ShortcutText(shortcut);
}

std::span<const MenuItem> FindMenuPopup(int id)
{
    if (id == kMenuPlayerContext)
        return kPlayerContext;
    return {};
}

std::span<const Accelerator> FindAcceleratorTable(int id)
{
    if (id == kAccelPlayer)
        return kPlayerAccelerators;
    return {};
}

} // namespace res
