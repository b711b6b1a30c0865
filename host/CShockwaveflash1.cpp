#include "host/CShockwaveflash1.h"

#include "platform/flash/ControlLoader.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

CShockwaveflash1::CShockwaveflash1() = default;

CShockwaveflash1::~CShockwaveflash1()
{
    if (QWidget* w = widget())
        w->removeEventFilter(this);
}

bool CShockwaveflash1::Create(QWidget* host)
{
    m_host = host;
    m_control = flash::CreateControl(host);
    if (!m_control)
        return false;
    if (QWidget* w = m_control->widget())
        w->installEventFilter(this);
    return true;
}

QWidget* CShockwaveflash1::widget() const
{
    return m_control ? m_control->widget() : nullptr;
}

flash::Control& CShockwaveflash1::Bound()
{
    if (!m_control)
        throw flash::ControlError("The movie control is not available.");
    return *m_control;
}

void CShockwaveflash1::SetMovie(const std::string& path)
{
    Bound().setMovie(path);
}

std::string CShockwaveflash1::GetVariable(const std::string& name)
{
    return Bound().GetVariable(name);
}

void CShockwaveflash1::SetVariable(const std::string& name, const std::string& value)
{
    Bound().SetVariable(name, value);
}

std::string CShockwaveflash1::CallFunction(const std::string& request)
{
    return Bound().CallFunction(request);
}

std::int32_t CShockwaveflash1::FlashVersion()
{
    return Bound().FlashVersion();
}

bool CShockwaveflash1::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* control = widget();
    if (watched != control || !m_host)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const bool move = event->type() == QEvent::MouseMove;
        const bool rightPress =
            event->type() == QEvent::MouseButtonPress && me->button() == Qt::RightButton;
        if (move || me->button() == Qt::LeftButton || rightPress) {
            // The host's handler runs to its end before the movie sees the
            // same input; a right press is the host's alone.
            QPointF local = control->mapTo(m_host.data(), me->position());
            QMouseEvent copy(me->type(), local, me->scenePosition(), me->globalPosition(),
                             me->button(), me->buttons(), me->modifiers(), me->pointingDevice());
            QApplication::sendEvent(m_host.data(), &copy);
            if (rightPress)
                return true;
        }
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        // Dropped files are the host's, never the movie's.
        QApplication::sendEvent(m_host.data(), event);
        return true;
    case QEvent::ContextMenu:
        // The host already had the right press; the menu key is dropped.
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Menu;
    default:
        return false;
    }
}
