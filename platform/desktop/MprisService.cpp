#include "MprisService.h"

#include "MprisAdaptors.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace desktop {

namespace {

constexpr char kObjectPath[] = "/org/mpris/MediaPlayer2";
constexpr char kPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
// The protocol's track id for "no track".
constexpr char kNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// The Player interface's properties whose value a state change can alter.
QVariantMap ChangedProperties(const MprisState& was, const MprisState& now)
{
    QVariantMap changed;
    if (was.playbackStatus != now.playbackStatus)
        changed.insert(QStringLiteral("PlaybackStatus"), now.playbackStatus);
    if (was.trackId != now.trackId || was.url != now.url || was.title != now.title ||
        was.lengthUs != now.lengthUs || was.artUrl != now.artUrl)
        changed.insert(QStringLiteral("Metadata"), MprisMetadata(now));
    if (was.rate != now.rate)
        changed.insert(QStringLiteral("Rate"), now.rate);
    if (was.volume != now.volume)
        changed.insert(QStringLiteral("Volume"), now.volume);
    const std::pair<const char*, std::pair<bool, bool>> flags[] = {
        {"CanGoNext", {was.canGoNext, now.canGoNext}},
        {"CanGoPrevious", {was.canGoPrevious, now.canGoPrevious}},
        {"CanPlay", {was.canPlay, now.canPlay}},
        {"CanPause", {was.canPause, now.canPause}},
        {"CanSeek", {was.canSeek, now.canSeek}},
    };
    for (const auto& [name, values] : flags)
        if (values.first != values.second)
            changed.insert(QString::fromLatin1(name), values.second);
    return changed;
}

} // namespace

QVariantMap MprisMetadata(const MprisState& state)
{
    QVariantMap metadata;
    if (state.trackId.isEmpty()) {
        metadata.insert(QStringLiteral("mpris:trackid"),
                        QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(kNoTrack))));
        return metadata;
    }
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(state.trackId)));
    if (state.lengthUs > 0)
        metadata.insert(QStringLiteral("mpris:length"), state.lengthUs);
    metadata.insert(QStringLiteral("xesam:title"), state.title);
    metadata.insert(QStringLiteral("xesam:url"), state.url);
    if (!state.artUrl.isEmpty())
        metadata.insert(QStringLiteral("mpris:artUrl"), state.artUrl);
    return metadata;
}

MprisRootAdaptor::MprisRootAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), m_service(service)
{
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), m_service(service)
{
    connect(service, &MprisService::Seeked, this, &MprisPlayerAdaptor::Seeked);
}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& trackId, qlonglong position)
{
    // A position for another track than the one playing is stale: ignored,
    // as the protocol has it, and so is one outside the track.
    const MprisState& state = m_service->state();
    if (state.trackId.isEmpty() || trackId.path() != state.trackId || position < 0 ||
        (state.lengthUs > 0 && position > state.lengthUs))
        return;
    m_service->Ask(MprisRequest::SetPosition, position);
}

MprisService::MprisService(MprisDescription description, RequestHandler onRequest,
                           PositionSource position, QObject* parent)
    : QObject(parent), m_description(std::move(description)), m_onRequest(std::move(onRequest)),
      m_position(std::move(position))
{
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
}

MprisService::~MprisService()
{
    if (!m_registered)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    if (!m_busName.isEmpty())
        bus.unregisterService(m_busName);
}

bool MprisService::Register(const QString& name)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), this,
                            QDBusConnection::ExportAdaptors))
        return false;
    m_registered = true;
    const QString base = QStringLiteral("org.mpris.MediaPlayer2.") + name;
    const QString own =
        base + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    for (const QString& candidate : {base, own}) {
        if (bus.registerService(candidate)) {
            m_busName = candidate;
            return true;
        }
    }
    return false;
}

void MprisService::Publish(const MprisState& state)
{
    const QVariantMap changed = ChangedProperties(m_state, state);
    m_state = state;
    if (changed.isEmpty() || m_busName.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                     QString::fromLatin1(kPropertiesInterface),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QString::fromLatin1(kPlayerInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

void MprisService::NotifySeeked(qlonglong positionUs)
{
    emit Seeked(positionUs);
}

void MprisService::Ask(MprisRequest request, const QVariant& value)
{
    if (m_onRequest)
        m_onRequest(request, value);
}

} // namespace desktop
