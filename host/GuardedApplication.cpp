#include "host/GuardedApplication.h"

#include "platform/flash/control.h"

#include <QMessageBox>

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
    QString text = QString::fromUtf8(what);
    if (text.isEmpty())
        text = QStringLiteral("An unknown error occurred in the movie control.");
    QMessageBox::critical(activeWindow(), applicationName(), text);
    m_showingError = false;
}
