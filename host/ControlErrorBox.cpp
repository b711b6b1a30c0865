#include "host/ControlErrorBox.h"

#include <QApplication>
#include <QMessageBox>

namespace host {

void ShowControlError(QWidget* parent, const char* what)
{
    static bool showing = false;
    if (showing)
        return;
    showing = true;
    QString text = QString::fromUtf8(what);
    if (text.isEmpty())
        text = QStringLiteral("An unknown error occurred in the movie control.");
    QMessageBox::critical(parent, QApplication::applicationName(), text);
    showing = false;
}

} // namespace host
