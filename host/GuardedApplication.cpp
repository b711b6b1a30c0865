#include "host/GuardedApplication.h"

#include "host/ControlErrorBox.h"
#include "platform/flash/control.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const flash::ControlError& error) {
        host::ShowControlError(activeWindow(), error.what());
        return false;
    }
}
