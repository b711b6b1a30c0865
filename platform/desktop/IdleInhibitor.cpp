#include "IdleInhibitor.h"
#include "SessionService.h"

#include "X11ScreenSaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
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
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                       kScreenSaverInterface, "Inhibit");
    call << m_applicationName << m_reason;
    Ask(kScreenSaverService, call, &IdleInhibitor::TryPortal, [this](const QVariant& answer) {
        if (!answer.canConvert<uint>())
            return false;
        m_cookie = answer.toUInt();
        SetWay(Way::ScreenSaver);
        return true;
    });
}

void IdleInhibitor::TryPortal()
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInhibit, "Inhibit");
    const QString window =
        m_windowId != 0 ? QStringLiteral("x11:") + QString::number(m_windowId, 16) : QString();
    call << window << kPortalIdle << QVariantMap{{QStringLiteral("reason"), m_reason}};
    Ask(kPortalService, call, &IdleInhibitor::TryX11, [this](const QVariant& answer) {
        const QString handle = answer.value<QDBusObjectPath>().path();
        if (handle.isEmpty())
            return false;
        m_portalHandle = handle;
        SetWay(Way::Portal);
        return true;
    });
}

void IdleInhibitor::Ask(const char* service, const QDBusMessage& call,
                        void (IdleInhibitor::*next)(), std::function<bool(const QVariant&)> take)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !HasSessionService(bus, QString::fromLatin1(service))) {
        (this->*next)();
        return;
    }
    const unsigned request = ++m_request;
    m_pending = true;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request, next, take = std::move(take)](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                if (!IsCurrent(request))
                    return;
                m_pending = false;
                const QDBusMessage reply = answered->reply();
                const bool taken = reply.type() == QDBusMessage::ReplyMessage &&
                                   !reply.arguments().isEmpty() && take(reply.arguments().first());
                if (!taken) {
                    if (m_wanted)
                        (this->*next)();
                    return;
                }
                // The mind changed while the bus answered: given back at once.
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
