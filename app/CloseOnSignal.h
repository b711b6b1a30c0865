// Ends the player on SIGTERM, SIGINT or SIGHUP the way its close command
// does: the volume is saved and the movie files are deleted as the windows go.
#pragma once

#include "platform/desktop/TerminationSignals.h"

#include <QObject>
#include <QTimer>

class QWidget;

class CloseOnSignal : public QObject
{
    Q_OBJECT
public:
    explicit CloseOnSignal(QWidget& player);

    // The signal that ended the run; 0 while none came.
    int signalNumber() const { return m_signal; }

private:
    void Step();

    QWidget& m_player;
    desktop::TerminationSignals m_signals;
    QTimer m_again;
    int m_signal = 0;
};
