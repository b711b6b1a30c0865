// The player on the session bus as an MPRIS 2.2 media player, for media
// keys, the shell's player controls and playerctl. The service only speaks
// the protocol: what the player shows comes in as a state, and every call
// that asks for something goes out as a request the player carries out.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace desktop {

// What the player shows the desktop.
struct MprisState
{
    QString playbackStatus = QStringLiteral("Stopped"); // "Playing", "Paused", "Stopped"
    // The open file: a track id unique to its opening, its file URI, its
    // name; its length in microseconds, 0 while unknown.
    QString trackId;
    QString url;
    QString title;
    qlonglong lengthUs = 0;
    // Its picture's file URI once there is one (a file with video only).
    QString artUrl;
    double rate = 1;
    double volume = 1; // 0 to 1
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canPlay = false;
    bool canPause = false;
    bool canSeek = false;

    bool operator==(const MprisState&) const = default;
};

// What a call asks of the player; the value is the call's argument: a
// time (SetPosition, microseconds), an offset (Seek, microseconds), a rate,
// a volume (0 to 1) or a URI.
enum class MprisRequest
{
    Raise,
    Quit,
    Next,
    Previous,
    Play,
    Pause,
    PlayPause,
    Stop,
    Seek,
    SetPosition,
    SetRate,
    SetVolume,
    OpenUri,
};

struct MprisDescription
{
    QString identity;     // the player's name, as the shell shows it
    QString desktopEntry; // its desktop entry's name, without ".desktop"
    QStringList mimeTypes;
    QStringList uriSchemes;
    double minimumRate = 1;
    double maximumRate = 1;
};

class MprisService : public QObject
{
    Q_OBJECT
public:
    using RequestHandler = std::function<void(MprisRequest, const QVariant&)>;
    using PositionSource = std::function<qlonglong()>; // microseconds

    MprisService(MprisDescription description, RequestHandler onRequest, PositionSource position,
                 QObject* parent = nullptr);
    ~MprisService() override;

    // Takes "org.mpris.MediaPlayer2.<name>" on the session bus, or when
    // another instance holds it, the name of this instance
    // (".instance<pid>", as the protocol has it). False with no bus.
    bool Register(const QString& name);
    // The bus name taken; empty when none.
    QString busName() const { return m_busName; }

    // Sends PropertiesChanged for whatever differs from the last state.
    void Publish(const MprisState& state);
    const MprisState& state() const { return m_state; }
    // After a jump: Seeked with the new position.
    void NotifySeeked(qlonglong positionUs);

    // For the adaptors.
    const MprisDescription& description() const { return m_description; }
    qlonglong Position() const { return m_position ? m_position() : 0; }
    void Ask(MprisRequest request, const QVariant& value = {});

signals:
    void Seeked(qlonglong position);

private:
    MprisDescription m_description;
    RequestHandler m_onRequest;
    PositionSource m_position;
    MprisState m_state;
    QString m_busName;
    bool m_registered = false;
};

// The Metadata map the protocol reads from a state.
QVariantMap MprisMetadata(const MprisState& state);

} // namespace desktop
