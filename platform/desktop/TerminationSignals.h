// SIGTERM, SIGINT and SIGHUP (log-out, Ctrl+C, a closed terminal) as events
// of the UI thread. The handler only writes the signal's number to a pipe; a
// socket notifier reads it in the event loop, where anything may be done.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace desktop {

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Installs the handlers; one object at a time. The signals' previous
    // handling comes back when it is destroyed.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isActive() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void Drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace desktop
