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
};
