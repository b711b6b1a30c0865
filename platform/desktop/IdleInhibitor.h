// Keeps the session from going idle (the screen from blanking or locking)
// while this process wants it so: it asks the session's screen saver on the
// bus (org.freedesktop.ScreenSaver, which GNOME, KDE and Xfce offer), else
// the desktop portal (its Inhibit, for idleness), else, under X11, suspends
// the X server's own screen saver.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QDBusMessage;
class QVariant;

namespace desktop {

class IdleInhibitor : public QObject
{
    Q_OBJECT
public:
    // What keeps the session awake now.
    enum class Way
    {
        None,
        ScreenSaver,
        Portal,
        X11,
    };

    // applicationName and reason are what the session shows of the request.
    IdleInhibitor(QString applicationName, QString reason, QObject* parent = nullptr);
    ~IdleInhibitor() override; // gives back what it holds

    // Asks for (true) or gives back (false) the session's wakefulness. The
    // bus answers later; a change of mind meanwhile is kept, so whatever
    // arrives for a request no longer wanted is given back at once.
    void SetInhibited(bool inhibited);
    bool IsInhibited() const { return m_wanted; }
    Way way() const { return m_way; }

    // The native window the portal may name as the asking one (X11's id).
    void SetWindowId(quint64 windowId) { m_windowId = windowId; }

signals:
    // The way that holds the session awake changed (to None too).
    void WayChanged(desktop::IdleInhibitor::Way way);

private:
    void Acquire();
    void TryScreenSaver();
    void TryPortal();
    void TryX11();
    // Calls the service when it is there and lets take() keep what the call
    // gave back; without the service, an error, or an answer take() refuses,
    // the next way is tried.
    void Ask(const char* service, const QDBusMessage& call, void (IdleInhibitor::*next)(),
             std::function<bool(const QVariant&)> take);
    void Release();
    void SetWay(Way way);
    // Whether a reply belongs to the request now pending.
    bool IsCurrent(unsigned request) const { return request == m_request; }

    QString m_applicationName;
    QString m_reason;
    quint64 m_windowId = 0;
    bool m_wanted = false;
    bool m_pending = false; // a request to the bus awaits its answer
    unsigned m_request = 0; // counts requests, so late answers are known
    Way m_way = Way::None;
    std::uint32_t m_cookie = 0; // the screen saver's
    QString m_portalHandle;     // the portal's request object
};

} // namespace desktop
