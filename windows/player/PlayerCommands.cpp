// The commands behind the context menu and the keyboard, and the menu itself.
#include "windows/player/PlayerDialog.h"

#include "flv/bitstream/FlvCodecs.h"
#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "shell/FlvAssociation.h"
#include "windows/about/AboutDialog.h"
#include "windows/info/InfoDialog.h"
#include "windows/player/MenuStyle.h"
#include "windows/player/PlayerCommand.h"

#include <QCursor>
#include <QMenu>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace {

constexpr AspectItem kAspectItems[] = {
    {contract::kAspectStretch, res::kCmdAspectStretch},
    {contract::kAspectOriginal, res::kCmdAspectOriginal},
    {contract::kAspect4x3, res::kCmdAspect4x3},
    {contract::kAspect16x9, res::kCmdAspect16x9},
};

constexpr GoToItem kGoToItems[] = {
    {10, res::kCmdGoToPercent + 1}, {20, res::kCmdGoToPercent + 2}, {30, res::kCmdGoToPercent + 3},
    {40, res::kCmdGoToPercent + 4}, {50, res::kCmdGoToPercent + 5}, {60, res::kCmdGoToPercent + 6},
    {70, res::kCmdGoToPercent + 7}, {80, res::kCmdGoToPercent + 8}, {90, res::kCmdGoToPercent + 9},
};

bool IsRecentFile(unsigned id)
{
    return id >= res::kCmdRecentFile && id < res::kCmdRecentFile + RecentFiles::kMaxFiles;
}

bool IsSubtitleTrack(unsigned id)
{
    return id >= res::kCmdSubtitleTrack && id < res::kCmdSubtitleTrack + res::kMaxSubtitleTracks;
}

bool IsPlaylistItem(unsigned id)
{
    return id >= res::kCmdPlaylistItem && id < res::kCmdPlaylistItem + res::kMaxPlaylistItems;
}

bool IsChapterItem(unsigned id)
{
    return id >= res::kCmdChapter && id < res::kCmdChapter + res::kMaxChapterItems;
}

// The text of a menu item of the player's menu, without its key.
std::string ItemText(unsigned id)
{
    std::string text;
    res::ForEachMenuItem(res::FindMenuPopup(res::kMenuPlayerContext),
                         [&](const res::MenuItem& item) {
                             if (item.id == id && item.subMenu.empty())
                                 text = std::string(item.text);
                         });
    return text;
}

void Tick(QMenu& menu, unsigned id);

template <typename Row> const Row* FindRow(std::span<const Row> rows, unsigned id)
{
    for (const Row& row : rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

QAction* FindAction(QMenu& menu, unsigned id)
{
    for (QAction* action : menu.actions()) {
        if (action->menu()) {
            if (QAction* inner = FindAction(*action->menu(), id))
                return inner;
        } else if (!action->isSeparator() && action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}

void Tick(QMenu& menu, unsigned id)
{
    if (QAction* action = FindAction(menu, id)) {
        action->setCheckable(true);
        action->setChecked(true);
    }
}

void AddItems(QMenu& menu, std::span<const res::MenuItem> items)
{
    for (const res::MenuItem& item : items) {
        const QString text = QString::fromStdString(item.Label());
        if (item.IsSeparator()) {
            menu.addSeparator();
        } else if (!item.subMenu.empty()) {
            AddItems(*menu.addMenu(text), item.subMenu);
        } else {
            menu.addAction(text)->setData(item.id);
        }
    }
}

} // namespace

std::span<const PlayerCommand> PlayerCommands()
{
    using D = PlayerDialog;
    // One row a command, in menu order (the Aspect Ratio items are below); the
    // keyboard-only Esc last.
    static constexpr PlayerCommand kCommands[] = {
        {res::kCmdOpen, CommandNeeds::Nothing, [](D& d) { d.OnOpen(); }},
        {res::kCmdNextFile, CommandNeeds::Folder, [](D& d) { d.OpenNeighbour(1); }},
        {res::kCmdPreviousFile, CommandNeeds::Folder, [](D& d) { d.OpenNeighbour(-1); }},
        {res::kCmdPlayFolder, CommandNeeds::Nothing, [](D& d) { d.TogglePlayFolder(); }},
        {res::kCmdPlayPause, CommandNeeds::File, [](D& d) { d.m_playback.PlayPause(); }},
        {res::kCmdJumpForward, CommandNeeds::File, [](D& d) { d.m_playback.Jump(5); }},
        {res::kCmdJumpBackward, CommandNeeds::File, [](D& d) { d.m_playback.Jump(-5); }},
        {res::kCmdJumpForwardMinute, CommandNeeds::File, [](D& d) { d.m_playback.Jump(60); }},
        {res::kCmdJumpBackwardMinute, CommandNeeds::File, [](D& d) { d.m_playback.Jump(-60); }},
        {res::kCmdGoToStart, CommandNeeds::File, [](D& d) { d.m_playback.GoToPercent(0); }},
        {res::kCmdNextFrame, CommandNeeds::File, [](D& d) { d.m_playback.StepFrame(1); }},
        {res::kCmdPreviousFrame, CommandNeeds::File, [](D& d) { d.m_playback.StepFrame(-1); }},
        {res::kCmdFaster, CommandNeeds::File,
         [](D& d) { d.m_playback.ChangeSpeed(contract::kSpeedUp); }},
        {res::kCmdSlower, CommandNeeds::File,
         [](D& d) { d.m_playback.ChangeSpeed(contract::kSpeedDown); }},
        {res::kCmdNormalSpeed, CommandNeeds::File,
         [](D& d) { d.m_playback.ChangeSpeed(contract::kSpeedNormal); }},
        {res::kCmdNextChapter, CommandNeeds::Chapters, [](D& d) { d.m_chapters.Next(); }},
        {res::kCmdPreviousChapter, CommandNeeds::Chapters, [](D& d) { d.m_chapters.Previous(); }},
        {res::kCmdAbLoop, CommandNeeds::File, [](D& d) { d.m_playback.AbLoop(); }},
        {res::kCmdClipStart, CommandNeeds::File, [](D& d) { d.m_clip.SetStart(); }},
        {res::kCmdClipEnd, CommandNeeds::File, [](D& d) { d.m_clip.SetEnd(); }},
        {res::kCmdClearClip, CommandNeeds::Clip, [](D& d) { d.m_clip.Clear(); }},
        {res::kCmdSaveClip, CommandNeeds::Clip,
         [](D& d) {
             d.m_clip.Save(&d, d.m_files.path(),
                           int(std::min<std::int64_t>(d.m_files.info().durationMs, INT_MAX)));
         }},
        {res::kCmdLoadSubtitles, CommandNeeds::File,
         [](D& d) { d.m_subtitles.LoadWithDialog(&d, d.m_files.path()); }},
        {res::kCmdSubtitlesOff, CommandNeeds::File,
         [](D& d) { d.m_subtitles.Select(contract::kSubtitlesOff); }},
        {res::kCmdToggleSubtitles, CommandNeeds::File, [](D& d) { d.m_subtitles.Toggle(); }},
        {res::kCmdSubtitlesEarlier, CommandNeeds::File, [](D& d) { d.m_subtitles.Shift(-100); }},
        {res::kCmdSubtitlesLater, CommandNeeds::File, [](D& d) { d.m_subtitles.Shift(100); }},
        {res::kCmdMute, CommandNeeds::Nothing, [](D& d) { d.m_playback.Mute(); }},
        {res::kCmdVolumeUp, CommandNeeds::Nothing, [](D& d) { d.m_playback.VolumeUp(); }},
        {res::kCmdVolumeDown, CommandNeeds::Nothing, [](D& d) { d.m_playback.VolumeDown(); }},
        {res::kCmdZoom50, CommandNeeds::File, [](D& d) { d.SetZoomRate(contract::kZoomHalf); }},
        {res::kCmdZoom100, CommandNeeds::File, [](D& d) { d.SetZoomRate(contract::kZoomActual); }},
        {res::kCmdZoom200, CommandNeeds::File, [](D& d) { d.SetZoomRate(contract::kZoomDouble); }},
        {res::kCmdFullScreen, CommandNeeds::File, [](D& d) { d.ToggleFullScreen(); }},
        {res::kCmdScreenshot, CommandNeeds::File, [](D& d) { d.OnScreenshot(); }},
        // Only an MP3 track can be written out as it is stored.
        {res::kCmdExtractMp3, CommandNeeds::Mp3Audio, [](D& d) { d.m_copies.ExtractMp3(); }},
        {res::kCmdExtractAudio, CommandNeeds::Audio, [](D& d) { d.m_copies.ExtractAudio(); }},
        {res::kCmdSaveCopyAs, CommandNeeds::File, [](D& d) { d.m_copies.SaveCopyAs(); }},
        // Worth it only when there is something to mend.
        {res::kCmdSaveRepairedCopy, CommandNeeds::Damage,
         [](D& d) { d.m_copies.SaveRepairedCopy(); }},
        {res::kCmdInformation, CommandNeeds::File, [](D& d) { d.OnInformation(); }},
        {res::kCmdRememberPositions, CommandNeeds::Nothing, [](D& d) { d.m_positions.Toggle(); }},
        {res::kCmdSetAsDefault, CommandNeeds::Nothing, [](D&) { SetAsDefaultPlayer(); }},
        {res::kCmdAlwaysOnTop, CommandNeeds::KeepAbove, [](D& d) { d.ToggleAlwaysOnTop(); }},
        {res::kCmdAbout, CommandNeeds::Nothing, [](D& d) { d.OnAbout(); }},
        {res::kCmdEscape, CommandNeeds::Nothing, [](D& d) { d.OnEscape(); }},
        {res::kCmdClose, CommandNeeds::Nothing, [](D& d) { d.PostClose(); }},
        {res::kCmdClearRecentFiles, CommandNeeds::Nothing, [](D& d) { d.m_files.ClearRecent(); }},
        // The media keys' and the desktop's player controls'.
        {res::kCmdPlay, CommandNeeds::File, [](D& d) { d.m_playback.Play(); }},
        {res::kCmdPause, CommandNeeds::File, [](D& d) { d.m_playback.Pause(); }},
        {res::kCmdStop, CommandNeeds::File, [](D& d) { d.m_playback.Stop(); }},
        {res::kCmdRaise, CommandNeeds::Nothing, [](D& d) { d.Raise(); }},
    };
    return kCommands;
}

namespace {

// A whole number in the value's text; nothing for anything else.
std::optional<long long> ReadWhole(const std::string& text)
{
    long long number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

} // namespace

std::span<const PlayerValueCommand> PlayerValueCommands()
{
    using D = PlayerDialog;
    using S = std::string;
    static constexpr PlayerValueCommand kValueCommands[] = {
        // Milliseconds into the file.
        {res::kCmdSeekTo, CommandNeeds::File,
         [](D& d, const S& v) {
             if (const auto ms = ReadWhole(v))
                 d.m_playback.SeekTo(int(std::clamp(*ms, 0LL, 0x7fffffffLL)));
         }},
        // 0 to 100, as the slider shows it.
        {res::kCmdSetVolume, CommandNeeds::Nothing,
         [](D& d, const S& v) {
             if (const auto level = ReadWhole(v))
                 d.m_playback.SetVolume(int(std::clamp(*level, 0LL, 100LL)));
         }},
        // A rate, 1 the file's own, in C's notation.
        {res::kCmdSetSpeed, CommandNeeds::File,
         [](D& d, const S& v) {
             bool ok = false;
             const double rate = QByteArray::fromStdString(v).toDouble(&ok);
             if (ok && std::isfinite(rate))
                 d.m_playback.SetSpeed(rate);
         }},
        // A file's path, opened as a second start's hand-off opens it.
        {res::kCmdOpenPath, CommandNeeds::Nothing,
         [](D& d, const S& v) {
             if (v.empty() || v.find('\0') != S::npos)
                 return;
             d.OpenFile(v);
             d.Raise();
         }},
    };
    return kValueCommands;
}

std::span<const AspectItem> AspectItems()
{
    return kAspectItems;
}

std::span<const GoToItem> GoToItems()
{
    return kGoToItems;
}

bool NeedsMet(CommandNeeds needs, const CommandFacts& facts)
{
    const bool file = facts.playingState >= contract::kPlaying;
    switch (needs) {
    case CommandNeeds::Nothing:
        return true;
    case CommandNeeds::File:
        return file;
    case CommandNeeds::Mp3Audio:
        return file && flv::IsMp3AudioHeader(facts.audioHeader);
    case CommandNeeds::Audio:
        return file && facts.hasAudio;
    case CommandNeeds::Damage:
        return file && facts.repairable;
    case CommandNeeds::Folder:
        return facts.hasPath;
    case CommandNeeds::KeepAbove:
        return facts.canKeepAbove;
    case CommandNeeds::Chapters:
        return file && facts.hasChapters;
    case CommandNeeds::Clip:
        return file && facts.hasClip;
    }
    return true;
}

namespace {

CommandNeeds NeedsOf(unsigned id)
{
    if (const PlayerCommand* command = FindRow(PlayerCommands(), id))
        return command->needs;
    if (const PlayerValueCommand* command = FindRow(PlayerValueCommands(), id))
        return command->needs;
    // The chapters and their place need them, as the chapter keys do.
    if (IsChapterItem(id) || id == res::kCmdChapters)
        return CommandNeeds::Chapters;
    // The subtitle tracks and their place need a file, as the Go To items do.
    return FindRow(GoToItems(), id) != nullptr || IsSubtitleTrack(id) ||
                   id == res::kCmdSubtitleTracks
               ? CommandNeeds::File
               : CommandNeeds::Nothing;
}

} // namespace

CommandFacts PlayerDialog::Facts(CommandNeeds needs)
{
    CommandFacts facts;
    // The movie is asked only when the answer matters: a window whose movie
    // failed still opens files, its dialogs and its menu.
    if (needs != CommandNeeds::Nothing && needs != CommandNeeds::Folder)
        facts.playingState = m_movie.PlayingState();
    facts.hasPath = !m_files.path().empty();
    facts.audioHeader = m_files.info().audioHeader;
    facts.hasAudio = m_files.condition().hasAudio;
    facts.repairable = m_files.condition().repairable;
    facts.canKeepAbove = !SystemPlacesWindows();
    facts.hasChapters = !m_chapters.chapters().empty();
    facts.hasClip = m_clip.set();
    return facts;
}

bool PlayerDialog::IsCommandDisabled(unsigned id)
{
    // The movie is read for every id, separators and unknown ones included.
    CommandFacts facts = Facts(CommandNeeds::File);
    return !NeedsMet(NeedsOf(id), facts);
}

std::string PlayerDialog::UnmetReason(unsigned id, CommandNeeds needs, const CommandFacts& facts)
{
    // Without a file the menu and the picture say so already.
    if (facts.playingState < contract::kPlaying)
        return {};
    const std::string what = ItemText(id);
    if (needs == CommandNeeds::Mp3Audio) {
        const std::string codec = m_files.info().audioCodec;
        return codec.empty() ? "No audio to extract"
                             : what + ": the audio is " + codec + ", not MP3";
    }
    if (needs == CommandNeeds::Audio)
        return "No audio to extract";
    if (needs == CommandNeeds::Chapters)
        return FileConditionKnown() ? "No chapters in this file" : "Still checking the file";
    if (needs == CommandNeeds::Clip)
        return "No clip: set its start with I and its end with O";
    if (needs == CommandNeeds::Damage)
        return FileConditionKnown() ? "Nothing to repair: the file is whole and indexed"
                                    : "Still checking the file";
    return {};
}

void PlayerDialog::OnCommand(unsigned id)
{
    const CommandNeeds needs = NeedsOf(id);
    const CommandFacts facts = Facts(needs);
    if (!NeedsMet(needs, facts)) {
        // A key that does nothing says why, when the reason is not in sight.
        if (const std::string why = UnmetReason(id, needs, facts); !why.empty())
            m_movie.ShowMessage(why);
        return;
    }
    if (const PlayerCommand* command = FindRow(PlayerCommands(), id))
        command->run(*this);
    else if (const AspectItem* aspect = FindRow(AspectItems(), id)) {
        m_playback.SetAspectRatio(aspect->value);
        m_movie.ShowMessage(ItemText(id));
    } else if (const GoToItem* share = FindRow(GoToItems(), id))
        m_playback.GoToPercent(share->percent);
    else if (IsRecentFile(id))
        OpenRecentFile(id - res::kCmdRecentFile);
    else if (IsSubtitleTrack(id))
        OpenSubtitleTrack(id - res::kCmdSubtitleTrack);
    else if (IsPlaylistItem(id))
        OpenPlaylistItem(id - res::kCmdPlaylistItem);
    else if (IsChapterItem(id))
        m_chapters.GoTo(id - res::kCmdChapter);
}

void PlayerDialog::OnCommand(unsigned id, const std::string& value)
{
    const CommandNeeds needs = NeedsOf(id);
    if (!NeedsMet(needs, Facts(needs)))
        return;
    if (const PlayerValueCommand* command = FindRow(PlayerValueCommands(), id))
        command->run(*this, value);
}

void PlayerDialog::GreyUnavailable(QMenu& menu)
{
    // Sub-menus too: what they hold needs a file like the rest. A sub-menu
    // with nothing available in it is greyed as a whole.
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu()) {
            GreyUnavailable(*sub);
            const QList<QAction*> items = sub->actions();
            action->setEnabled(std::any_of(items.begin(), items.end(), [](QAction* item) {
                return !item->isSeparator() && item->isEnabled();
            }));
        } else if (!action->isSeparator() && IsCommandDisabled(action->data().toUInt())) {
            action->setEnabled(false);
            // Greyed with the reason, where it is not plain to see.
            const unsigned id = action->data().toUInt();
            const CommandNeeds needs = NeedsOf(id);
            const std::string why = UnmetReason(id, needs, Facts(needs));
            if (!why.empty()) {
                action->setToolTip(QString::fromStdString(why));
                menu.setToolTipsVisible(true);
            }
        }
    }
}

void PlayerDialog::OnRButtonDown(const QPoint& point)
{
    // The menu opens where the pointer is now, not where the press was.
    (void)point;
    m_movie.Send(BuildTextRequest(res::kReqAppMessage, contract::kShowMenu));

    // Made up fresh for every click, so greying and ticks are current.
    QMenu menu(this);
    menu.setStyleSheet(ContextMenuStyleSheet());
    AddItems(menu, res::FindMenuPopup(res::kMenuPlayerContext));
    GreyUnavailable(menu);
    if (QAction* above = FindAction(menu, res::kCmdAlwaysOnTop); above && !above->isEnabled()) {
        above->setToolTip(QStringLiteral(
            "Under Wayland the compositor decides which window stays on top; use its own rules"));
        menu.setToolTipsVisible(true);
    }
    m_files.AddRecentFilesMenu(menu);
    m_files.AddPlaylistMenu(menu);
    m_subtitles.AddTracksMenu(menu, res::kCmdSubtitleTracks, res::kCmdSubtitlesOff,
                              res::kCmdSubtitleTrack, res::kMaxSubtitleTracks);
    m_chapters.FillMenu(FindAction(menu, res::kCmdChapters), res::kCmdChapter,
                        res::kMaxChapterItems);
    const int aspect = m_playback.AspectRatio();
    for (const AspectItem& entry : AspectItems())
        if (entry.value == aspect)
            Tick(menu, entry.id);
    if (IsAlwaysOnTop())
        Tick(menu, res::kCmdAlwaysOnTop);
    if (m_positions.on())
        Tick(menu, res::kCmdRememberPositions);
    if (m_playFolder)
        Tick(menu, res::kCmdPlayFolder);

    QAction* chosen = menu.exec(QCursor::pos());
    const unsigned command = chosen ? chosen->data().toUInt() : 0;
    if (command != 0)
        OnCommand(command);

    m_movie.Send(BuildTextRequest(res::kReqAppMessage, contract::kHideMenu));
}

void PlayerDialog::wheelEvent(QWheelEvent* event)
{
    m_playback.Wheel(event->angleDelta().y());
    event->accept();
}
