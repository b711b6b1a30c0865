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
#include "windows/player/ExtractMp3Flow.h"
#include "windows/player/MenuStyle.h"
#include "windows/player/PlayerCommand.h"

#include <QCursor>
#include <QMenu>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <string>

namespace {

// One row a command, in menu order (the Aspect Ratio items are below); the
// keyboard-only Esc last.
constexpr PlayerCommand kCommands[] = {
    {res::kCmdOpen, CommandNeeds::Nothing, &PlayerDialog::OnOpen},
    {res::kCmdNextFile, CommandNeeds::Folder, &PlayerDialog::OnNextFile},
    {res::kCmdPreviousFile, CommandNeeds::Folder, &PlayerDialog::OnPreviousFile},
    {res::kCmdPlayPause, CommandNeeds::File, &PlayerDialog::OnPlayPause},
    {res::kCmdJumpForward, CommandNeeds::File, &PlayerDialog::OnJumpForward},
    {res::kCmdJumpBackward, CommandNeeds::File, &PlayerDialog::OnJumpBackward},
    {res::kCmdJumpForwardMinute, CommandNeeds::File, &PlayerDialog::OnJumpForwardMinute},
    {res::kCmdJumpBackwardMinute, CommandNeeds::File, &PlayerDialog::OnJumpBackwardMinute},
    {res::kCmdGoToStart, CommandNeeds::File, &PlayerDialog::OnGoToStart},
    {res::kCmdNextFrame, CommandNeeds::File, &PlayerDialog::OnNextFrame},
    {res::kCmdPreviousFrame, CommandNeeds::File, &PlayerDialog::OnPreviousFrame},
    {res::kCmdFaster, CommandNeeds::File, &PlayerDialog::OnFaster},
    {res::kCmdSlower, CommandNeeds::File, &PlayerDialog::OnSlower},
    {res::kCmdNormalSpeed, CommandNeeds::File, &PlayerDialog::OnNormalSpeed},
    {res::kCmdMute, CommandNeeds::Nothing, &PlayerDialog::OnMute},
    {res::kCmdVolumeUp, CommandNeeds::Nothing, &PlayerDialog::OnVolumeUp},
    {res::kCmdVolumeDown, CommandNeeds::Nothing, &PlayerDialog::OnVolumeDown},
    {res::kCmdZoom50, CommandNeeds::File, &PlayerDialog::OnZoom50},
    {res::kCmdZoom100, CommandNeeds::File, &PlayerDialog::OnZoom100},
    {res::kCmdZoom200, CommandNeeds::File, &PlayerDialog::OnZoom200},
    {res::kCmdFullScreen, CommandNeeds::File, &PlayerDialog::ToggleFullScreen},
    {res::kCmdScreenshot, CommandNeeds::File, &PlayerDialog::OnScreenshot},
    // Only an MP3 track can be written out as it is stored.
    {res::kCmdExtractMp3, CommandNeeds::Mp3Audio, &PlayerDialog::OnExtractMp3},
    {res::kCmdExtractAudio, CommandNeeds::Audio, &PlayerDialog::OnExtractAudio},
    {res::kCmdSaveCopyAs, CommandNeeds::File, &PlayerDialog::OnSaveCopyAs},
    // Worth it only when there is something to mend.
    {res::kCmdSaveRepairedCopy, CommandNeeds::Damage, &PlayerDialog::OnSaveRepairedCopy},
    {res::kCmdInformation, CommandNeeds::File, &PlayerDialog::OnInformation},
    {res::kCmdRememberPositions, CommandNeeds::Nothing, &PlayerDialog::ToggleRememberPositions},
    {res::kCmdSetAsDefault, CommandNeeds::Nothing, &PlayerDialog::OnSetAsDefault},
    {res::kCmdAlwaysOnTop, CommandNeeds::Nothing, &PlayerDialog::ToggleAlwaysOnTop},
    {res::kCmdAbout, CommandNeeds::Nothing, &PlayerDialog::OnAbout},
    {res::kCmdEscape, CommandNeeds::Nothing, &PlayerDialog::OnEscape},
};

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
    return kCommands;
}

std::span<const AspectItem> AspectItems()
{
    return kAspectItems;
}

std::span<const GoToItem> GoToItems()
{
    return kGoToItems;
}

bool PlayerDialog::IsCommandDisabled(unsigned id)
{
    // Read for every id, separators and unknown ones included.
    const int playing = PlayingState();
    const PlayerCommand* command = FindRow(PlayerCommands(), id);
    const CommandNeeds needs = command                               ? command->needs
                               : FindRow(GoToItems(), id) != nullptr ? CommandNeeds::File
                                                                     : CommandNeeds::Nothing;
    switch (needs) {
    case CommandNeeds::Nothing:
        return false;
    case CommandNeeds::File:
        return playing < contract::kPlaying;
    case CommandNeeds::Mp3Audio:
        return playing < contract::kPlaying || !flv::IsMp3AudioHeader(m_flvInfo.audioHeader);
    case CommandNeeds::Audio:
        return playing < contract::kPlaying || !m_fileCondition.hasAudio;
    case CommandNeeds::Damage:
        return playing < contract::kPlaying || !m_fileCondition.repairable;
    case CommandNeeds::Folder:
        return m_filePath.empty();
    }
    return false;
}

void PlayerDialog::OnCommand(unsigned id)
{
    if (const PlayerCommand* command = FindRow(PlayerCommands(), id))
        (this->*command->handler)();
    else if (const AspectItem* aspect = FindRow(AspectItems(), id))
        SetAspectRatio(aspect->value);
    else if (const GoToItem* share = FindRow(GoToItems(), id))
        GoToPercent(share->percent);
    else if (IsRecentFile(id))
        OpenRecentFile(id - res::kCmdRecentFile);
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
        }
    }
}

void PlayerDialog::OnRButtonDown(const QPoint& point)
{
    // The menu opens where the pointer is now, not where the press was.
    (void)point;
    Send(BuildTextRequest(res::kReqAppMessage, contract::kShowMenu));

    // Made up fresh for every click, so greying and ticks are current.
    QMenu menu(this);
    menu.setStyleSheet(ContextMenuStyleSheet());
    AddItems(menu, res::FindMenuPopup(res::kMenuPlayerContext));
    GreyUnavailable(menu);
    AddRecentFilesMenu(menu);
    const int aspect = ReadLeadingInt(GetVariable(contract::var::kAspectRatio));
    for (const AspectItem& entry : AspectItems())
        if (entry.value == aspect)
            Tick(menu, entry.id);
    if (IsAlwaysOnTop())
        Tick(menu, res::kCmdAlwaysOnTop);
    if (m_rememberPositions)
        Tick(menu, res::kCmdRememberPositions);

    QAction* chosen = menu.exec(QCursor::pos());
    const unsigned command = chosen ? chosen->data().toUInt() : 0;
    if (command != 0)
        OnCommand(command);

    Send(BuildTextRequest(res::kReqAppMessage, contract::kHideMenu));
}

void PlayerDialog::OnPlayPause()
{
    if (PlayingState() < contract::kPlaying)
        return;
    Send(BuildRequest(res::kReqPausePlay));
}

void PlayerDialog::OnJumpForward()
{
    if (PlayingState() < contract::kPlaying)
        return;
    Send(BuildNumberRequest(res::kReqMovieSeeking, 5));
}

void PlayerDialog::OnJumpBackward()
{
    if (PlayingState() < contract::kPlaying)
        return;
    Send(BuildNumberRequest(res::kReqMovieSeeking, -5));
}

void PlayerDialog::OnJumpForwardMinute()
{
    if (PlayingState() < contract::kPlaying)
        return;
    Send(BuildNumberRequest(res::kReqMovieSeeking, 60));
}

void PlayerDialog::OnJumpBackwardMinute()
{
    if (PlayingState() < contract::kPlaying)
        return;
    Send(BuildNumberRequest(res::kReqMovieSeeking, -60));
}

void PlayerDialog::OnGoToStart()
{
    GoToPercent(0);
}

void PlayerDialog::GoToPercent(int percent)
{
    if (PlayingState() < contract::kPlaying)
        return;
    Send(BuildNumberRequest(res::kReqSeekToPercent, percent));
}

void PlayerDialog::OnNextFrame()
{
    StepFrame(1);
}

void PlayerDialog::OnPreviousFrame()
{
    StepFrame(-1);
}

void PlayerDialog::StepFrame(int frames)
{
    if (PlayingState() < contract::kPlaying)
        return;
    Send(BuildNumberRequest(res::kReqStepFrame, frames));
}

void PlayerDialog::OnFaster()
{
    ChangeSpeed(contract::kSpeedUp);
}

void PlayerDialog::OnSlower()
{
    ChangeSpeed(contract::kSpeedDown);
}

void PlayerDialog::OnNormalSpeed()
{
    ChangeSpeed(contract::kSpeedNormal);
}

void PlayerDialog::ChangeSpeed(const char* step)
{
    if (PlayingState() < contract::kPlaying)
        return;
    Send(BuildTextRequest(res::kReqChangeSpeed, step));
}

void PlayerDialog::OnMute()
{
    Send(BuildRequest(res::kReqMute));
}

void PlayerDialog::OnVolumeUp()
{
    Send(BuildTextRequest(res::kReqVolumeText, contract::kVolumeUp));
}

void PlayerDialog::OnVolumeDown()
{
    Send(BuildTextRequest(res::kReqVolumeText, contract::kVolumeDown));
}

void PlayerDialog::wheelEvent(QWheelEvent* event)
{
    constexpr int kNotch = 120;
    m_wheelDelta += event->angleDelta().y();
    for (; m_wheelDelta >= kNotch; m_wheelDelta -= kNotch)
        OnVolumeUp();
    for (; m_wheelDelta <= -kNotch; m_wheelDelta += kNotch)
        OnVolumeDown();
    event->accept();
}

void PlayerDialog::SetZoomRate(int rate)
{
    if (PlayingState() < contract::kPlaying)
        return;
    LeaveFullScreen();
    Send(BuildNumberRequest(res::kReqSetZoomRate, rate));
}

void PlayerDialog::OnZoom50()
{
    SetZoomRate(contract::kZoomHalf);
}

void PlayerDialog::OnZoom100()
{
    SetZoomRate(contract::kZoomActual);
}

void PlayerDialog::OnZoom200()
{
    SetZoomRate(contract::kZoomDouble);
}

void PlayerDialog::SetAspectRatio(int value)
{
    SetVariable(contract::var::kAspectRatio, std::to_string(value));
    Send(BuildRequest(res::kReqResetLayout));
}

void PlayerDialog::OnSetAsDefault()
{
    SetAsDefaultPlayer();
}

bool PlayerDialog::IsAlwaysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void PlayerDialog::ToggleAlwaysOnTop()
{
    // Changed on the native window in place: setWindowFlags() would hide the
    // dialog, and hiding a dialog ends its modal run.
    const Qt::WindowFlags flags = windowFlags() ^ Qt::WindowStaysOnTopHint;
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle())
        window->setFlags(flags);
}

void PlayerDialog::OnExtractMp3()
{
    if (IsCommandDisabled(res::kCmdExtractMp3))
        return;
    RunExtractMp3Flow(this, m_filePath, m_flvInfo);
}

void PlayerDialog::OnInformation()
{
    if (PlayingState() < contract::kPlaying)
        return;
    // In full screen the window would cover its own owner's dialog.
    InfoDialog info(IsFullScreen() ? nullptr : this);
    info.m_info = &m_flvInfo;
    info.m_disagreements = m_fileCondition.disagreements;
    info.exec();
}

void PlayerDialog::OnAbout()
{
    AboutDialog about(nullptr);
    about.exec();
}

void PlayerDialog::OnEscape()
{
    // A movie that cannot answer is in no full screen of its own: Esc closes
    // (the close says what failed, if anything needs saying).
    bool fullScreen = false;
    try {
        fullScreen = IsFullScreen();
    } catch (const flash::ControlError&) {
    }
    if (fullScreen)
        ToggleFullScreen();
    else
        PostClose();
}
