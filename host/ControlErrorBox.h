// The standard error box of a failed control operation.
#pragma once

class QWidget;

namespace host {

// Shows the box with the failure's text (a fixed text when it has none). One
// at a time: a failure while the box is up (the box changes activation,
// which talks to the movie) is not stacked on it.
void ShowControlError(QWidget* parent, const char* what);

} // namespace host
