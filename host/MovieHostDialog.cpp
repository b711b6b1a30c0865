#include "host/MovieHostDialog.h"

#include "host/AppMessage.h"
#include "host/MovieAnswer.h"
#include "host/MovieFiles.h"
#include "host/MovieRequest.h"
#include "res/MovieResource.h"
#include "res/ResourceIds.h"
#include "res/WindowTemplates.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

#include <cerrno>
#include <fcntl.h>

bool SystemPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

MovieHostDialog::MovieHostDialog(int templateId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    if (const res::WindowTemplate* t = res::FindWindowTemplate(templateId)) {
        setWindowTitle(QString::fromUtf8(t->caption));
        resize(t->Width(), t->Height());
    }
}

MovieHostDialog::~MovieHostDialog()
{
    // Deleted while still locked, so no later start takes it for a dead one's.
    host::ForceDeleteFile(m_tempMoviePath, true);
    m_tempMovieFile.Close();
}

void MovieHostDialog::setVisible(bool visible)
{
    if (visible && !m_initialized) {
        m_initialized = true;
        // Bind the control, then let the window load its movie while it is
        // still hidden, so it is centred at its movie's size when shown.
        if (m_flash.Create(this))
            m_flash.widget()->setGeometry(rect());
        // Not inside an event here, so nothing else would catch it.
        try {
            OnInitDialog();
        } catch (const flash::ControlError& error) {
            ShowControlError(this, error.what());
        }
    }
    QDialog::setVisible(visible);
}

bool MovieHostDialog::LoadMovie(int movieId)
{
    std::optional<QByteArray> movie = res::FindSwfResource(movieId);
    if (!movie)
        return false;

    host::UniqueFd file;
    host::TempFileError failure;
    host::MakeTempFileName({}, "tv", "swf", m_tempMoviePath, file, &failure);
    int error = file.IsValid() ? 0 : failure.code;
    std::string named = file.IsValid() ? m_tempMoviePath : failure.path;
    if (!error)
        error = host::WriteAll(file.Get(), movie->constData(), std::size_t(movie->size()));
    // The lock belongs to the open file, not to one descriptor: a duplicate
    // keeps it while the close reports what the writes came to.
    if (!error) {
        m_tempMovieFile = host::UniqueFd(::fcntl(file.Get(), F_DUPFD_CLOEXEC, 0));
        if (!m_tempMovieFile.IsValid())
            error = errno;
    }
    if (int closeError = file.Close(); !error)
        error = closeError;
    if (error) {
        ShowFileError(this, error, named);
        return false;
    }

    m_flash.SetMovie(m_tempMoviePath);
    m_hasMovie = true;
    int width = ReadLeadingInt(m_flash.GetVariable(contract::var::kFlashWidth));
    int height = ReadLeadingInt(m_flash.GetVariable(contract::var::kFlashHeight));
    resize(width, height);
    if (QWidget* control = m_flash.widget()) {
        control->setGeometry(0, 0, width, height);
        control->update();
    }
    return true;
}

void MovieHostDialog::OnCloseCommand(const std::string& command, const std::string& args)
{
    (void)args;
    if (command == contract::command::kCloseWindow)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MovieHostDialog::OnLButtonDown(const QPoint& point, const QPoint& screenPoint)
{
    m_dragStartRect = frameGeometry();
    std::string answer =
        m_flash.CallFunction(BuildNumbersRequest(res::kReqPtInRect, point.x(), point.y()));
    m_dragMode = ReadNumberAnswer(answer);
    if (m_dragMode == contract::kDragNone)
        return;
    m_dragStartPoint = screenPoint;
    if (SystemPlacesWindows() && windowHandle()) {
        // The user may make it as small as the movie allows, whatever size
        // the window last chose itself (see the player's zoom).
        if (m_dragMode == contract::kDragResize)
            setMinimumSize(m_minWidth, m_minHeight);
        bool started = m_dragMode == contract::kDragMove
                           ? windowHandle()->startSystemMove()
                           : m_dragMode == contract::kDragResize &&
                                 windowHandle()->startSystemResize(Qt::RightEdge | Qt::BottomEdge);
        if (started) {
            // The compositor owns the pointer until it is done.
            m_dragMode = contract::kDragNone;
            return;
        }
    }
    grabMouse();
}

void MovieHostDialog::OnMouseMove(const QPoint& point, const QPoint& screenPoint)
{
    (void)point;
    const QPoint delta = screenPoint - m_dragStartPoint;
    if (m_dragMode == contract::kDragMove) {
        move(m_dragStartRect.topLeft() + delta);
    } else if (m_dragMode == contract::kDragResize) {
        resize(std::max(m_dragStartRect.width() + delta.x(), m_minWidth),
               std::max(m_dragStartRect.height() + delta.y(), m_minHeight));
    }
}

void MovieHostDialog::OnLButtonUp(const QPoint& point, const QPoint& screenPoint)
{
    (void)point;
    (void)screenPoint;
    m_dragMode = contract::kDragNone;
    releaseMouse();
}

void MovieHostDialog::OnNcActivate(bool active)
{
    // A control with no movie fails every call, and the error box it brings
    // up would change the activation again: a window whose movie could not
    // be loaded would never be rid of boxes.
    if (m_flash.IsBound() && m_hasMovie)
        m_flash.CallFunction(BuildNumberRequest(res::kReqSetWindowActive, active ? 1 : 0));
}

void MovieHostDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint(), event->globalPosition().toPoint());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(event->position().toPoint());
}

void MovieHostDialog::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint(), event->globalPosition().toPoint());
}

void MovieHostDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint(), event->globalPosition().toPoint());
}

void MovieHostDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        OnNcActivate(isActiveWindow());
    QDialog::changeEvent(event);
}
