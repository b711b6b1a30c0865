// The commands behind the context menu and the keyboard, and the menu itself.
#include "windows/player/PlayerDialog.h"

#include "flv/FlvCodecs.h"
#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/ResourceIds.h"
#include "shell/FlvAssociation.h"
#include "windows/about/AboutDialog.h"
#include "windows/info/InfoDialog.h"
#include "windows/player/ExtractMp3Flow.h"
#include "windows/player/MenuStyle.h"

#include <QCursor>
#include <QMenu>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <string>

namespace {

struct CommandEntry
{
    unsigned id;
    void (PlayerDialog::*handler)();
};

// Commands with a handler of their own; the menu-only ones are carried out
// by OnCommand directly.
constexpr CommandEntry kCommandTable[] = {
    {res::kCmdPlayPause, &PlayerDialog::OnPlayPause},
    {res::kCmdOpen, &PlayerDialog::OnOpen},
    {res::kCmdJumpForward, &PlayerDialog::OnJumpForward},
    {res::kCmdJumpBackward, &PlayerDialog::OnJumpBackward},
    {res::kCmdVolumeUp, &PlayerDialog::OnVolumeUp},
    {res::kCmdVolumeDown, &PlayerDialog::OnVolumeDown},
    {res::kCmdZoom50, &PlayerDialog::OnZoom50},
    {res::kCmdZoom100, &PlayerDialog::OnZoom100},
    {res::kCmdZoom200, &PlayerDialog::OnZoom200},
    {res::kCmdExtractMp3, &PlayerDialog::OnExtractMp3},
    {res::kCmdInformation, &PlayerDialog::OnInformation},
    {res::kCmdFullScreen, &PlayerDialog::ToggleFullScreen},
    {res::kCmdEscape, &PlayerDialog::OnEscape},
    {res::kCmdAbout, &PlayerDialog::OnAbout},
    {res::kCmdJumpForwardMinute, &PlayerDialog::OnJumpForwardMinute},
    {res::kCmdJumpBackwardMinute, &PlayerDialog::OnJumpBackwardMinute},
    {res::kCmdGoToStart, &PlayerDialog::OnGoToStart},
    {res::kCmdNextFrame, &PlayerDialog::OnNextFrame},
    {res::kCmdPreviousFrame, &PlayerDialog::OnPreviousFrame},
    {res::kCmdFaster, &PlayerDialog::OnFaster},
    {res::kCmdSlower, &PlayerDialog::OnSlower},
    {res::kCmdNormalSpeed, &PlayerDialog::OnNormalSpeed},
    {res::kCmdNextFile, &PlayerDialog::OnNextFile},
    {res::kCmdPreviousFile, &PlayerDialog::OnPreviousFile},
    {res::kCmdScreenshot, &PlayerDialog::OnScreenshot},
    {res::kCmdRememberPositions, &PlayerDialog::ToggleRememberPositions},
};

bool IsGoToPercent(unsigned id)
{
    return id > res::kCmdGoToPercent && id <= res::kCmdGoToPercent + 9;
}

bool IsRecentFile(unsigned id)
{
    return id >= res::kCmdRecentFile && id < res::kCmdRecentFile + RecentFiles::kMaxFiles;
}

// AspectRatio values and the menu item that sets and shows each.
struct AspectEntry
{
    int value;
    unsigned id;
};
constexpr AspectEntry kAspectItems[] = {
    {0, res::kCmdAspectStretch},
    {1, res::kCmdAspectOriginal},
    {2, res::kCmdAspect4x3},
    {3, res::kCmdAspect16x9},
};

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
        const QString text = QString::fromUtf8(item.text.data(), qsizetype(item.text.size()));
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

bool PlayerDialog::IsCommandDisabled(unsigned id)
{
    const int playing = PlayingState();
    switch (id) {
    case res::kCmdExtractMp3:
        // Only an MP3 track can be written out as it is stored.
        return playing < 1 || !flv::IsMp3AudioHeader(m_flvInfo.audioHeader);
    case res::kCmdFullScreen:
    case res::kCmdZoom50:
    case res::kCmdZoom100:
    case res::kCmdZoom200:
    case res::kCmdInformation:
    case res::kCmdJumpForward:
    case res::kCmdJumpBackward:
    case res::kCmdPlayPause:
    case res::kCmdJumpForwardMinute:
    case res::kCmdJumpBackwardMinute:
    case res::kCmdGoToStart:
    case res::kCmdNextFrame:
    case res::kCmdPreviousFrame:
    case res::kCmdFaster:
    case res::kCmdSlower:
    case res::kCmdNormalSpeed:
    case res::kCmdScreenshot:
        return playing < 1;
    case res::kCmdNextFile:
    case res::kCmdPreviousFile:
        // The folder of the last file opened, even one that did not play.
        return m_filePath.empty();
    default:
        return IsGoToPercent(id) && playing < 1;
    }
}

void PlayerDialog::OnCommand(unsigned id)
{
    for (const CommandEntry& entry : kCommandTable) {
        if (entry.id == id) {
            (this->*entry.handler)();
            return;
        }
    }
    for (const AspectEntry& entry : kAspectItems) {
        if (entry.id == id) {
            SetAspectRatio(entry.value);
            return;
        }
    }
    if (IsGoToPercent(id)) {
        GoToPercent(int(id - res::kCmdGoToPercent) * 10);
        return;
    }
    if (IsRecentFile(id)) {
        OpenRecentFile(id - res::kCmdRecentFile);
        return;
    }
    switch (id) {
    case res::kCmdMute:
        Send(BuildRequest(res::kReqMute));
        break;
    case res::kCmdSetAsDefault:
        SetAsDefaultPlayer();
        break;
    case res::kCmdAlwaysOnTop:
        ToggleAlwaysOnTop();
        break;
    default:
        break;
    }
}

void PlayerDialog::GreyUnavailable(QMenu& menu)
{
    // Sub-menus too: what they hold needs a file like the rest.
    // A sub-menu with nothing available in it is greyed as a whole.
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
    Send(BuildTextRequest(res::kReqAppMessage, "show_menu"));

    // Made up fresh for every click, so greying and ticks are current.
    QMenu menu(this);
    menu.setStyleSheet(ContextMenuStyleSheet());
    AddItems(menu, res::FindMenuPopup(res::kMenuPlayerContext));
    GreyUnavailable(menu);
    AddRecentFilesMenu(menu);
    const int aspect = ReadLeadingInt(GetVariable("AspectRatio"));
    for (const AspectEntry& entry : kAspectItems)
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

    Send(BuildTextRequest(res::kReqAppMessage, "hide_menu"));
}

void PlayerDialog::OnPlayPause()
{
    if (PlayingState() < 1)
        return;
    Send(BuildRequest(res::kReqPausePlay));
}

void PlayerDialog::OnJumpForward()
{
    if (PlayingState() < 1)
        return;
    Send(BuildNumberRequest(res::kReqMovieSeeking, 5));
}

void PlayerDialog::OnJumpBackward()
{
    if (PlayingState() < 1)
        return;
    Send(BuildNumberRequest(res::kReqMovieSeeking, -5));
}

void PlayerDialog::OnJumpForwardMinute()
{
    if (PlayingState() < 1)
        return;
    Send(BuildNumberRequest(res::kReqMovieSeeking, 60));
}

void PlayerDialog::OnJumpBackwardMinute()
{
    if (PlayingState() < 1)
        return;
    Send(BuildNumberRequest(res::kReqMovieSeeking, -60));
}

void PlayerDialog::OnGoToStart()
{
    GoToPercent(0);
}

void PlayerDialog::GoToPercent(int percent)
{
    if (PlayingState() < 1)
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
    if (PlayingState() < 1)
        return;
    Send(BuildNumberRequest(res::kReqStepFrame, frames));
}

void PlayerDialog::OnFaster()
{
    ChangeSpeed("+");
}

void PlayerDialog::OnSlower()
{
    ChangeSpeed("-");
}

void PlayerDialog::OnNormalSpeed()
{
    ChangeSpeed("1");
}

void PlayerDialog::ChangeSpeed(const char* step)
{
    if (PlayingState() < 1)
        return;
    Send(BuildTextRequest(res::kReqChangeSpeed, step));
}

void PlayerDialog::OnVolumeUp()
{
    Send(BuildTextRequest(res::kReqVolumeText, "+"));
}

void PlayerDialog::OnVolumeDown()
{
    Send(BuildTextRequest(res::kReqVolumeText, "-"));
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
    if (PlayingState() < 1)
        return;
    LeaveFullScreen();
    Send(BuildNumberRequest(res::kReqSetZoomRate, rate));
}

// The movie's codes: 3 is 50 %, 1 is 100 %, 2 is 200 %.
void PlayerDialog::OnZoom50()
{
    SetZoomRate(3);
}

void PlayerDialog::OnZoom100()
{
    SetZoomRate(1);
}

void PlayerDialog::OnZoom200()
{
    SetZoomRate(2);
}

void PlayerDialog::SetAspectRatio(int value)
{
    SetVariable("AspectRatio", std::to_string(value));
    Send(BuildRequest(res::kReqResetLayout));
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
    if (PlayingState() < 1)
        return;
    // In full screen the window would cover its own owner's dialog.
    const bool fullScreen = GetVariable("isFullScreen") == "1";
    InfoDialog info(fullScreen ? nullptr : this);
    info.m_info = &m_flvInfo;
    info.exec();
}

void PlayerDialog::OnAbout()
{
    AboutDialog about(nullptr);
    about.exec();
}

void PlayerDialog::OnEscape()
{
    if (GetVariable("isFullScreen") == "1")
        ToggleFullScreen();
    else
        PostClose();
}
