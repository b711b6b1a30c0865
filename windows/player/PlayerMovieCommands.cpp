// What the player movie asks of its window, and full screen and zoom.
#include "windows/player/PlayerDialog.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "host/ResString.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "windows/player/WindowFit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScreen>

#include <algorithm>

namespace {

// The windowed layout leaves 5 pixels each side of the picture.
constexpr int kPictureSideMargins = 10;

} // namespace

void PlayerDialog::OnFSCommand(const std::string& command, const std::string& args)
{
    if (command == contract::command::kCloseWindow) {
        PostClose();
    } else if (command == contract::command::kMiniWindow) {
        showMinimized();
    } else if (command == contract::command::kOpenFLV) {
        OnOpen();
    } else if (command == contract::command::kOnDimension) {
        m_flvInfo.width = ReadLeadingInt(GetVariable(contract::var::kVideoWidth));
        m_flvInfo.height = ReadLeadingInt(GetVariable(contract::var::kVideoHeight));
        Send(BuildRequest(res::kReqResetLayout));
    } else if (command == contract::command::kFullScreen) {
        ToggleFullScreen();
    } else if (command == contract::command::kSetZoom) {
        ZoomResize(args);
    } else if (command == contract::command::kOnMetaInfo) {
        m_flvInfo.metaInfo += args;
        m_flvInfo.metaInfo += '\n';
    } else if (command == contract::command::kPlayFailed) {
        ForgetPosition();
        const std::string reason = args.empty() ? "it could not be played" : args;
        PostMessageBox(FormatString(LoadResString(res::kMsgPlayFailed).c_str(), m_filePath.c_str(),
                                    reason.c_str()));
    } else if (command == contract::command::kOnStatus && args == contract::kStatusPlayStop) {
        // Played to its end: next time it starts from the beginning.
        ForgetPosition();
    }
}

void PlayerDialog::ZoomResize(const std::string& args)
{
    LeaveFullScreen();
    auto [width, height] = SplitSizeArgument(args);
    // Around the centre of the current rectangle, and all of it on the
    // screen: a window reaching past the edges would put its caption, close
    // button and play tools out of reach.
    const QRect r = geometry();
    const QPoint centre((r.x() + (r.x() + r.width())) / 2, (r.y() + (r.y() + r.height())) / 2);
    const QScreen* screen = this->screen();
    const QRect available =
        screen ? screen->availableGeometry() : QRect(QPoint(), QSize(width, height));
    // What the window adds around the picture: the side margins, and the
    // caption and play-tools bars.
    const QSize chrome(kPictureSideMargins,
                       ReadLeadingInt(GetVariable(contract::var::kCaptionBarHeight)) +
                           ReadLeadingInt(GetVariable(contract::var::kPlayToolsBarHeight)));
    setGeometry(FitZoomRect(QSize(width, height), chrome, QSize(m_minWidth, m_minHeight), centre,
                            available));
}

void PlayerDialog::ToggleFullScreen()
{
    if (PlayingState() < contract::kPlaying)
        return;
    // The movie reads the flag when its stage changes size, so it is set
    // before the window changes state.
    if (IsFullScreen()) {
        SetVariable(contract::var::kIsFullScreen, "0");
        QMetaObject::invokeMethod(this, &QWidget::showNormal, Qt::QueuedConnection);
    } else {
        SetVariable(contract::var::kIsFullScreen, "1");
        QMetaObject::invokeMethod(this, &QWidget::showFullScreen, Qt::QueuedConnection);
    }
}

void PlayerDialog::LeaveFullScreen()
{
    if (!IsFullScreen())
        return;
    SetVariable(contract::var::kIsFullScreen, "0");
    const QRect fullScreen = geometry();
    QMetaObject::invokeMethod(this, &QWidget::showNormal, Qt::QueuedConnection);
    FlushPendingMessages();
    // The window manager answers the restore asynchronously; the caller goes
    // on from the windowed rectangle, so wait (briefly) for it to arrive.
    QElapsedTimer waited;
    waited.start();
    while (geometry() == fullScreen && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    FlushPendingMessages();
}

void FlushPendingMessages()
{
    // A handler may queue more while it runs; go on until a pass finds
    // nothing to do (bounded, in case something keeps posting).
    QEventLoop loop;
    for (int pass = 0; pass < 1000; ++pass) {
        QCoreApplication::sendPostedEvents();
        if (!loop.processEvents(QEventLoop::AllEvents))
            break;
    }
}
