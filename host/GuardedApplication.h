// The application object of every program with windows: a failing control
// operation abandons the event handler that made it, the user sees the
// standard error box, and the window stays open.
#pragma once

#include <QApplication>

class GuardedApplication : public QApplication
{
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    void ShowControlError(const char* what);

    // A failure while the box is up (the box itself changes activation,
    // which talks to the movie) must not stack boxes without end.
    bool m_showingError = false;
};
