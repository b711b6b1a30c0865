#include "host/GuardedApplication.h"

#include "host/AppMessage.h"
#include "platform/flash/control.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const flash::ControlError& error) {
        ShowControlError(error.what());
        return false;
    }
}

void GuardedApplication::ShowControlError(const char* what)
{
    if (m_showingError)
        return;
    m_showingError = true;
    ::ShowControlError(activeWindow(), what);
    m_showingError = false;
}
