// What the player movie asks of its window, and full screen and zoom.
#include "windows/player/PlayerDialog.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>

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
    }
}

void PlayerDialog::ZoomResize(const std::string& args)
{
    LeaveFullScreen();
    auto [width, height] = SplitSizeArgument(args);
    width = std::max(width, m_minWidth);
    height = std::max(height, m_minHeight);
    // Around the centre of the current rectangle; deliberately not fitted to
    // the screen, so a large zoom may reach past its edges.
    const QRect r = geometry();
    const int centreX = (r.x() + (r.x() + r.width())) / 2;
    const int centreY = (r.y() + (r.y() + r.height())) / 2;
    setGeometry(centreX - width / 2, centreY - height / 2, width, height);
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
