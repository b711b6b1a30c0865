#include "host/AppMessage.h"
#include "host/PathText.h"

#include "host/FileErrorText.h"

#include <QCoreApplication>

QString MessageText(const std::string& text)
{
    // The string table keeps the other platform's line ends.
    QString shown = PathText(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

QMessageBox::StandardButton ShowMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, QCoreApplication::applicationName(), text, buttons, owner);
    box.setObjectName(QStringLiteral("AppMessage"));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton ShowAppMessage(QWidget* owner, QMessageBox::Icon icon,
                                           const std::string& text,
                                           QMessageBox::StandardButtons buttons)
{
    return ShowMessageBox(owner, icon, MessageText(text), buttons);
}

void ShowControlError(QWidget* owner, const char* what)
{
    QString text = QString::fromUtf8(what);
    if (text.isEmpty())
        text = QStringLiteral("An unknown error occurred in the movie control.");
    ShowMessageBox(owner, QMessageBox::Critical, text);
}

void ShowFileError(QWidget* owner, int errorCode, const std::string& path)
{
    ShowMessageBox(owner, QMessageBox::Critical, host::FileErrorText(errorCode, path));
}
