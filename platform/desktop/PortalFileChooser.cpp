#include "PortalFileChooser.h"
#include "SessionService.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QUrl>

namespace {

constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kFileChooser[] = "org.freedesktop.portal.FileChooser";
constexpr char kRequest[] = "org.freedesktop.portal.Request";
// The Request's answers: 0 chosen, 1 cancelled, 2 ended some other way.
constexpr uint kResponseChosen = 0;

// The portal's filter, "a(sa(us))": a name and (kind, pattern) rules, kind
// 0 being a glob.
struct PortalRule
{
    uint kind = 0;
    QString pattern;
};
struct PortalFilter
{
    QString name;
    QList<PortalRule> rules;
};

} // namespace

Q_DECLARE_METATYPE(PortalRule)
Q_DECLARE_METATYPE(PortalFilter)

namespace {

QDBusArgument& operator<<(QDBusArgument& out, const PortalRule& rule)
{
    out.beginStructure();
    out << rule.kind << rule.pattern;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalRule& rule)
{
    in.beginStructure();
    in >> rule.kind >> rule.pattern;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const PortalFilter& filter)
{
    out.beginStructure();
    out << filter.name << filter.rules;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PortalFilter& filter)
{
    in.beginStructure();
    in >> filter.name >> filter.rules;
    in.endStructure();
    return in;
}

void RegisterTypes()
{
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalRule>();
        qDBusRegisterMetaType<QList<PortalRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    (void)registered;
}

// Where the portal puts the request named token: its path is known before
// the call, so the answer cannot come before we listen for it.
QString RequestPath(const QDBusConnection& bus, const QString& token)
{
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

} // namespace

namespace desktop {

PortalFileChooser::PortalFileChooser(QObject* parent) : QObject(parent) {}

PortalFileChooser::~PortalFileChooser()
{
    if (isBusy())
        QDBusConnection::sessionBus().send(
            QDBusMessage::createMethodCall(kPortalService, m_handle, kRequest, "Close"));
    Unfollow();
}

bool PortalFileChooser::IsAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && HasSessionService(bus, QString::fromLatin1(kPortalService));
}

bool PortalFileChooser::OpenFiles(const QString& parentWindow, const QString& title,
                                  const std::vector<Filter>& filters, bool multiple,
                                  const QString& folder)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (isBusy() || !bus.isConnected() || !HasSessionService(bus, kPortalService))
        return false;
    RegisterTypes();
    const QString token = QStringLiteral("uzeraz%1").arg(++m_requests);
    QList<PortalFilter> portalFilters;
    for (const Filter& filter : filters) {
        PortalFilter f{filter.name, {}};
        for (const QString& pattern : filter.patterns)
            f.rules.append(PortalRule{0, pattern});
        portalFilters.append(f);
    }
    QVariantMap options{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("multiple"), multiple},
                        {QStringLiteral("modal"), true}};
    if (!portalFilters.isEmpty()) {
        options.insert(QStringLiteral("filters"), QVariant::fromValue(portalFilters));
        options.insert(QStringLiteral("current_filter"),
                       QVariant::fromValue(portalFilters.first()));
    }
    // A path of bytes with its NUL, as the portal takes folders.
    if (!folder.isEmpty())
        options.insert(QStringLiteral("current_folder"), QFile::encodeName(folder) + '\0');
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kFileChooser, "OpenFile");
    call << parentWindow << title << options;

    Follow(RequestPath(bus, token));
    const unsigned request = m_requests;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* answered) {
                answered->deleteLater();
                if (request != m_requests || !isBusy())
                    return;
                const QDBusMessage reply = answered->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    Unfollow();
                    emit failed();
                    return;
                }
                // A portal older than request tokens names another path.
                const QString handle = reply.arguments().first().value<QDBusObjectPath>().path();
                if (!handle.isEmpty() && handle != m_handle)
                    Follow(handle);
            });
    return true;
}

void PortalFileChooser::Follow(const QString& handle)
{
    Unfollow();
    m_handle = handle;
    QDBusConnection::sessionBus().connect(kPortalService, m_handle, kRequest, "Response", this,
                                          SLOT(onResponse(uint, QVariantMap)));
}

void PortalFileChooser::Unfollow()
{
    if (m_handle.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(kPortalService, m_handle, kRequest, "Response", this,
                                             SLOT(onResponse(uint, QVariantMap)));
    m_handle.clear();
}

void PortalFileChooser::onResponse(uint response, const QVariantMap& results)
{
    Unfollow();
    QStringList paths;
    if (response == kResponseChosen) {
        const QVariant uris = results.value(QStringLiteral("uris"));
        const QStringList list = uris.canConvert<QDBusArgument>()
                                     ? qdbus_cast<QStringList>(uris.value<QDBusArgument>())
                                     : uris.toStringList();
        // Only files of this machine can be played.
        for (const QString& uri : list) {
            const QUrl url(uri);
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
    }
    if (paths.isEmpty())
        emit cancelled();
    else
        emit chosen(paths);
}

} // namespace desktop
