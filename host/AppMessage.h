// Message boxes of the extraction flow: captioned with the application name,
// texts from the string table (byte strings; CR LF shown as one line break).
#pragma once

#include <QMessageBox>
#include <string>

QMessageBox::StandardButton ShowAppMessage(QWidget* owner, QMessageBox::Icon icon,
                                           const std::string& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);
