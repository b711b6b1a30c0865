#include "windows/player/PlayerDesktop.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/CommandIds.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "windows/player/PlayerDialog.h"
#include "windows/player/PlayerProfile.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <cmath>

namespace {

using desktop::MprisRequest;

// The command each request of the desktop's controls runs.
struct RequestRow
{
    MprisRequest request;
    unsigned command;
};

constexpr RequestRow kRequestRows[] = {
    {MprisRequest::Raise, res::kCmdRaise},         {MprisRequest::Quit, res::kCmdClose},
    {MprisRequest::Next, res::kCmdNextFile},       {MprisRequest::Previous, res::kCmdPreviousFile},
    {MprisRequest::Play, res::kCmdPlay},           {MprisRequest::Pause, res::kCmdPause},
    {MprisRequest::PlayPause, res::kCmdPlayPause}, {MprisRequest::Stop, res::kCmdStop},
    {MprisRequest::Seek, res::kCmdSeekTo},         {MprisRequest::SetPosition, res::kCmdSeekTo},
    {MprisRequest::SetRate, res::kCmdSetSpeed},    {MprisRequest::SetVolume, res::kCmdSetVolume},
    {MprisRequest::OpenUri, res::kCmdOpenPath},
};

// The speeds the speed commands step through span these.
constexpr double kSlowest = 0.25;
constexpr double kFastest = 4;

// Why the session is kept awake, as its screen saver lists it.
constexpr char kInhibitReason[] = "Playing a video";

desktop::MprisDescription Description()
{
    desktop::MprisDescription d;
    d.identity = QString::fromUtf8(kProfileApplication);
    d.desktopEntry = QStringLiteral("uzeraz");
    d.mimeTypes = {QStringLiteral("video/x-flv"), QStringLiteral("video/flv"),
                   QStringLiteral("application/x-flash-video")};
    d.uriSchemes = {QStringLiteral("file")};
    d.minimumRate = kSlowest;
    d.maximumRate = kFastest;
    return d;
}

double ReadDouble(const std::string& text)
{
    bool ok = false;
    const double value = QByteArray::fromStdString(text).toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// A rate as a movie argument: C's decimal point whatever the locale.
std::string RateText(double rate)
{
    return QByteArray::number(rate, 'g', 6).toStdString();
}

} // namespace

std::vector<unsigned> DesktopCommandIds()
{
    std::vector<unsigned> ids;
    for (const RequestRow& row : kRequestRows)
        ids.push_back(row.command);
    return ids;
}

bool KeepsSessionAwake(const PlaybackFacts& facts)
{
    if (!facts.playing || !facts.visible)
        return false;
    if (!facts.minimised)
        return true;
    return facts.hasAudio && !facts.muted && facts.volume > 0;
}

PlayerDesktop::PlayerDesktop(PlayerDialog& window)
    : m_window(window),
      m_inhibitor(QString::fromUtf8(kProfileApplication), QString::fromUtf8(kInhibitReason)),
      m_mpris(
          Description(), [this](MprisRequest r, const QVariant& v) { OnRequest(r, v); },
          [this] { return PositionUs(); }),
      m_art([this](const std::string& file, const QString& picture) {
          m_artFile = file;
          m_artPicture = picture;
          ScheduleUpdate();
      })
{
    connect(&window, &PlayerDialog::MovieCommanded, this, &PlayerDesktop::OnMovieCommand);
    window.installEventFilter(this);
    m_mpris.Register(QStringLiteral("uzeraz"));
}

PlayerDesktop::~PlayerDesktop()
{
    m_window.removeEventFilter(this);
}

bool PlayerDesktop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window) {
        switch (event->type()) {
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide:
            ScheduleUpdate();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PlayerDesktop::OnMovieCommand(const std::string& command, const std::string& args)
{
    if (command == contract::command::kOnStatus && args == contract::kStatusSeekNotify)
        m_mpris.NotifySeeked(PositionUs());
    ScheduleUpdate();
}

void PlayerDesktop::ScheduleUpdate()
{
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(this, &PlayerDesktop::Update, Qt::QueuedConnection);
}

void PlayerDesktop::Update()
{
    m_updateQueued = false;
    PlayerDialog& w = m_window;
    desktop::MprisState state;
    PlaybackFacts facts;
    try {
        const int playing = w.m_movie.PlayingState();
        const double duration = ReadDouble(w.m_movie.GetVariable(contract::var::kVideoDuration));
        facts.playing = playing == contract::kPlaying;
        facts.volume = ReadDouble(w.m_movie.GetVariable(contract::var::kSoundVolume));
        facts.muted = w.m_movie.GetVariable(contract::var::kIsMuting) == "true";
        state.playbackStatus = playing == contract::kPlaying  ? QStringLiteral("Playing")
                               : playing == contract::kPaused ? QStringLiteral("Paused")
                                                              : QStringLiteral("Stopped");
        state.volume = std::clamp(facts.volume / 100, 0.0, 1.0);
        state.rate = ReadDouble(w.m_movie.GetVariable(contract::var::kPlaybackSpeed));
        if (state.rate <= 0)
            state.rate = 1;
        if (playing >= contract::kPlaying && !w.filePath().empty()) {
            if (w.filePath() != m_trackPath) {
                m_trackPath = w.filePath();
                ++m_trackNumber;
                // Only the service shows a picture: off the bus, none is made.
                if (!m_mpris.busName().isEmpty())
                    m_art.Make(m_trackPath);
            }
            const QString path = QFile::decodeName(QByteArray::fromStdString(w.filePath()));
            state.trackId = QStringLiteral("/org/uzeraz/Track/") + QString::number(m_trackNumber);
            state.url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath())
                            .toString(QUrl::FullyEncoded);
            state.title = QFileInfo(path).fileName();
            state.lengthUs = static_cast<qlonglong>(std::llround(duration * 1e6));
            if (m_artFile == m_trackPath && !m_artPicture.isEmpty())
                state.artUrl = QUrl::fromLocalFile(m_artPicture).toString(QUrl::FullyEncoded);
        }
        state.canPlay = !w.IsCommandDisabled(res::kCmdPlay);
        state.canPause = !w.IsCommandDisabled(res::kCmdPause);
        state.canSeek = !w.IsCommandDisabled(res::kCmdSeekTo) && duration > 0;
        state.canGoNext = !w.IsCommandDisabled(res::kCmdNextFile);
        state.canGoPrevious = !w.IsCommandDisabled(res::kCmdPreviousFile);
    } catch (const flash::ControlError&) {
        // No movie: nothing plays, nothing can be asked of it.
        state = desktop::MprisState{};
        facts = PlaybackFacts{};
    }
    facts.minimised = w.isMinimized();
    facts.visible = w.isVisible();
    facts.hasAudio = w.fileCondition().hasAudio;
    m_mpris.Publish(state);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        m_inhibitor.SetWindowId(w.winId());
    m_inhibitor.SetInhibited(KeepsSessionAwake(facts));
}

qlonglong PlayerDesktop::PositionUs()
{
    try {
        const int ms = m_window.m_movie.PositionMs();
        return ms > 0 ? qlonglong(ms) * 1000 : 0;
    } catch (const flash::ControlError&) {
        return 0;
    }
}

void PlayerDesktop::OnRequest(MprisRequest request, const QVariant& value)
{
    const RequestRow* row = nullptr;
    for (const RequestRow& r : kRequestRows)
        if (r.request == request)
            row = &r;
    if (!row)
        return;
    const desktop::MprisState& state = m_mpris.state();
    try {
        switch (request) {
        case MprisRequest::Seek: {
            // Past the end is the next file, as the protocol has it.
            const qlonglong target = PositionUs() + value.toLongLong();
            if (state.lengthUs > 0 && target > state.lengthUs)
                m_window.OnCommand(res::kCmdNextFile);
            else
                m_window.OnCommand(row->command, std::to_string(std::max(target, 0LL) / 1000));
            break;
        }
        case MprisRequest::SetPosition:
            m_window.OnCommand(row->command, std::to_string(value.toLongLong() / 1000));
            break;
        case MprisRequest::SetRate: {
            // A rate of 0 means a pause; the protocol's clients should not ask it.
            const double rate = value.toDouble();
            if (rate <= 0)
                m_window.OnCommand(res::kCmdPause);
            else
                m_window.OnCommand(row->command, RateText(std::clamp(rate, kSlowest, kFastest)));
            break;
        }
        case MprisRequest::SetVolume:
            m_window.OnCommand(row->command, std::to_string(std::lround(
                                                 std::clamp(value.toDouble(), 0.0, 1.0) * 100)));
            break;
        case MprisRequest::OpenUri: {
            const QUrl url(value.toString());
            if (url.isLocalFile())
                m_window.OnCommand(row->command,
                                   QFile::encodeName(url.toLocalFile()).toStdString());
            break;
        }
        default:
            m_window.OnCommand(row->command);
            break;
        }
    } catch (const flash::ControlError&) {
        // A movie that cannot answer does nothing; the window says so at
        // its next own use of it.
    }
    ScheduleUpdate();
}
