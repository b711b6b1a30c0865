// The window's own commands: full screen, zoom, always on top, the dialogs
// it opens, Esc, and screenshots of its picture.
#include "windows/player/PlayerDialog.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "host/PathText.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "windows/about/AboutDialog.h"
#include "windows/info/InfoDialog.h"
#include "windows/player/ScreenshotName.h"
#include "windows/player/WindowFit.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

namespace {

// The windowed layout leaves 5 pixels each side of the picture.
constexpr int kPictureSideMargins = 10;

} // namespace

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
                       ReadLeadingInt(m_movie.GetVariable(contract::var::kCaptionBarHeight)) +
                           ReadLeadingInt(m_movie.GetVariable(contract::var::kPlayToolsBarHeight)));
    const QRect fitted = FitZoomRect(QSize(width, height), chrome, QSize(m_minWidth, m_minHeight),
                                     centre, available);
    if (!SystemPlacesWindows()) {
        setGeometry(fitted);
        return;
    }
    // A compositor may send back, with the next change of focus, the size it
    // last asked for itself, not the one chosen here (sway does: the window
    // fell to its minimum at the first click elsewhere). The size chosen is
    // the least the window takes until the user resizes it by its grip,
    // which lowers the minimum again.
    setMinimumSize(m_minWidth, m_minHeight);
    setGeometry(fitted);
    setMinimumSize(fitted.size());
}

void PlayerDialog::ToggleFullScreen()
{
    // The movie reads the flag when its stage changes size, so it is set
    // before the window changes state.
    if (m_movie.IsFullScreen()) {
        m_movie.SetVariable(contract::var::kIsFullScreen, "0");
        QMetaObject::invokeMethod(this, &QWidget::showNormal, Qt::QueuedConnection);
    } else {
        m_movie.SetVariable(contract::var::kIsFullScreen, "1");
        QMetaObject::invokeMethod(this, &QWidget::showFullScreen, Qt::QueuedConnection);
    }
}

void PlayerDialog::LeaveFullScreen()
{
    if (!m_movie.IsFullScreen())
        return;
    m_movie.SetVariable(contract::var::kIsFullScreen, "0");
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

void PlayerDialog::SetZoomRate(int rate)
{
    LeaveFullScreen();
    m_movie.Send(BuildNumberRequest(res::kReqSetZoomRate, rate));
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

void PlayerDialog::OnInformation()
{
    // Owned by the player, as every dialog of it is: the window manager keeps
    // it above the player, also when that is on top or in full screen.
    InfoDialog info(this);
    info.m_info = &m_files.info();
    info.m_disagreements = m_files.condition().disagreements;
    info.exec();
}

void PlayerDialog::OnAbout()
{
    // Without an owner it would belong to no window of ours, and an
    // always-on-top player would hide the modal box that blocks it.
    AboutDialog about(this);
    about.exec();
}

void PlayerDialog::OnEscape()
{
    // A movie that cannot answer is in no full screen of its own: Esc closes
    // (the close says what failed, if anything needs saying).
    bool fullScreen = false;
    try {
        fullScreen = m_movie.IsFullScreen();
    } catch (const flash::ControlError&) {
    }
    if (fullScreen)
        ToggleFullScreen();
    else
        PostClose();
}

void PlayerDialog::OnScreenshot()
{
    // The environment's XDG_PICTURES_DIR wins over the user-dirs file, as the
    // desktop's own tools take it.
    QString folder = qEnvironmentVariable("XDG_PICTURES_DIR");
    if (!QDir::isAbsolutePath(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    const int position = m_movie.PositionMs();
    QString path;
    for (int copy = 1;; ++copy) {
        path =
            QDir(folder).absoluteFilePath(PathText(ScreenshotName(m_files.path(), position, copy)));
        if (!QFileInfo::exists(path))
            break;
    }
    m_movie.Send(BuildTextRequest(res::kReqSaveScreenshot, path.toStdString()));
}

void PlayerDialog::Raise()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}
