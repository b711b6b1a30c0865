#include "IdleInhibitor.h"

#include "X11ScreenSaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QVariantMap>

namespace desktop {

namespace {

constexpr char kScreenSaverService[] = "org.freedesktop.ScreenSaver";
constexpr char kScreenSaverPath[] = "/org/freedesktop/ScreenSaver";
constexpr char kScreenSaverInterface[] = "org.freedesktop.ScreenSaver";
constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kPortalInhibit[] = "org.freedesktop.portal.Inhibit";
constexpr char kPortalRequest[] = "org.freedesktop.portal.Request";
// The portal's flag for "the session going idle".
constexpr uint kPortalIdle = 8;
// A session's services answer at once; one that hangs must not hold up the
// player: the next way is tried.
constexpr int kCallTimeoutMs = 5000;

// Whether the name is on the bus now or is started when called.
bool HasService(const QDBusConnection& bus, const QString& name)
{
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon)
        return false;
    if (daemon->isServiceRegistered(name))
        return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}

} // namespace

IdleInhibitor::IdleInhibitor(QString applicationName, QString reason, QObject* parent)
    : QObject(parent), m_applicationName(std::move(applicationName)), m_reason(std::move(reason))
{
}

IdleInhibitor::~IdleInhibitor()
{
    m_wanted = false;
    Release();
}

void IdleInhibitor::SetInhibited(bool inhibited)
{
    if (inhibited == m_wanted)
        return;
    m_wanted = inhibited;
    if (m_pending)
        return; // settled when the answer comes
    if (inhibited)
        Acquire();
    else
        Release();
}

void IdleInhibitor::Acquire()
{
    if (m_way != Way::None)
        return;
    TryScreenSaver();
}

void IdleInhibitor::TryScreenSaver()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !HasService(bus, kScreenSaverService)) {
        TryPortal();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                       kScreenSaverInterface, "Inhibit");
    call << m_applicationName << m_reason;
    const unsigned request = ++m_request;
    m_pending = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (!IsCurrent(request))
                    return;
                m_pending = false;
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isError()) {
                    if (m_wanted)
                        TryPortal();
                    return;
                }
                m_cookie = reply.value();
                SetWay(Way::ScreenSaver);
                if (!m_wanted)
                    Release();
            });
}

void IdleInhibitor::TryPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !HasService(bus, kPortalService)) {
        TryX11();
        return;
    }
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInhibit, "Inhibit");
    const QString window =
        m_windowId != 0 ? QStringLiteral("x11:") + QString::number(m_windowId, 16) : QString();
    call << window << kPortalIdle << QVariantMap{{QStringLiteral("reason"), m_reason}};
    const unsigned request = ++m_request;
    m_pending = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (!IsCurrent(request))
                    return;
                m_pending = false;
                const QDBusPendingReply<QDBusObjectPath> reply = *call;
                if (reply.isError()) {
                    if (m_wanted)
                        TryX11();
                    return;
                }
                m_portalHandle = reply.value().path();
                SetWay(Way::Portal);
                if (!m_wanted)
                    Release();
            });
}

void IdleInhibitor::TryX11()
{
    if (SuspendX11ScreenSaver(true))
        SetWay(Way::X11);
}

void IdleInhibitor::Release()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    switch (m_way) {
    case Way::None:
        return;
    case Way::ScreenSaver: {
        QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                           kScreenSaverInterface, "UnInhibit");
        call << m_cookie;
        // No answer awaited: the service also lets go when we leave the bus.
        bus.send(call);
        break;
    }
    case Way::Portal:
        bus.send(QDBusMessage::createMethodCall(kPortalService, m_portalHandle, kPortalRequest,
                                                "Close"));
        break;
    case Way::X11:
        SuspendX11ScreenSaver(false);
        break;
    }
    m_cookie = 0;
    m_portalHandle.clear();
    SetWay(Way::None);
}

void IdleInhibitor::SetWay(Way way)
{
    if (way == m_way)
        return;
    m_way = way;
    emit WayChanged(way);
}

} // namespace desktop
