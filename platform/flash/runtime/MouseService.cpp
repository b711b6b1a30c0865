#include "MouseService.h"

namespace flash {

MouseService::MouseService(QWidget* view, QObject* parent) : QObject(parent), m_view(view) {}

void MouseService::show()
{
    apply(true);
}

void MouseService::hide()
{
    apply(false);
}

void MouseService::apply(bool visible)
{
    if (m_view) {
        if (visible)
            m_view->unsetCursor();
        else
            m_view->setCursor(Qt::BlankCursor);
    }
    if (visible != m_visible) {
        m_visible = visible;
        emit visibleChanged();
    }
}

} // namespace flash
