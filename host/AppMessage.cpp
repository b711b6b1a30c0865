#include "host/AppMessage.h"

#include <QCoreApplication>
#include <QFile>

QMessageBox::StandardButton ShowAppMessage(QWidget* owner, QMessageBox::Icon icon,
                                           const std::string& text,
                                           QMessageBox::StandardButtons buttons)
{
    // Texts hold paths as raw bytes: decode them the way file names are decoded.
    QString shown = QFile::decodeName(QByteArray::fromStdString(text));
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(icon, QCoreApplication::applicationName(), shown, buttons, owner);
    box.setObjectName(QStringLiteral("AppMessage"));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
