// The program's message boxes, every one captioned with the application name
// and put up over its owner: the flows' messages, the standard error box of a
// failed control operation, and the file-error box.
#pragma once

#include <QMessageBox>
#include <QString>
#include <string>

// A string-table text (or one formatted from it) as it is shown: raw bytes,
// paths among them, decoded the way file names are; CR LF as one line break.
QString MessageText(const std::string& text);

// The box with that text as it stands; the button that closed it.
QMessageBox::StandardButton ShowMessageBox(QWidget* owner, QMessageBox::Icon icon,
                                           const QString& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The box with a string-table text, converted by MessageText.
QMessageBox::StandardButton ShowAppMessage(QWidget* owner, QMessageBox::Icon icon,
                                           const std::string& text,
                                           QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The error box of a failed control operation: the control's own text
// (UTF-8), or a general one when it gave none.
void ShowControlError(QWidget* owner, const char* what);

// The error box of a file that could not be made or written (errno, its name).
void ShowFileError(QWidget* owner, int errorCode, const std::string& path);
