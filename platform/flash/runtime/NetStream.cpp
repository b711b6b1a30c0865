#include "NetStream.h"

#include "Amf0.h"
#include "AudioLevels.h"
#include "LocalMoviePath.h"
#include "MetaInfoText.h"
#include "MovieContext.h"
#include "MpvPlayer.h"
#include "ScriptValue.h"
#include "SubtitleFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QQmlEngine>
#include <QTimer>

namespace flash {

namespace {

// A first onMetaData with more entries than this is left out of the engine's
// view of the file (its reading grows with their square: 10 000 take about a
// tenth of a second, 200 000 took 49 s); the movie still gets its values.
constexpr std::size_t kMaxEngineMetaDataEntries = 10000;

} // namespace

NetStream::NetStream(QObject* parent) : QObject(parent), m_player(new MpvPlayer(this))
{
    connect(m_player, &MpvPlayer::playbackRestarted, this, &NetStream::onRestarted);
    connect(m_player, &MpvPlayer::eofChanged, this, &NetStream::onEof);
    connect(m_player, &MpvPlayer::openFailed, this, [this](const QString& reason) {
        if (m_state == State::Opening) {
            m_state = State::Closed;
            report("NetStream.Play.StreamNotFound", "error", reason);
        }
    });
    connect(m_player, &MpvPlayer::playFailed, this, [this](const QString& reason) {
        if (m_state == State::Playing || m_state == State::Ended) {
            m_state = State::Closed;
            report("NetStream.Play.Failed", "error", reason);
        }
    });
    connect(m_player, &MpvPlayer::displaySizeChanged, this, [this](int width, int height) {
        m_decodedDisplaySize = QSize(width, height);
        if (m_state != State::Opening)
            publishVideoSize();
    });
    connect(m_player, &MpvPlayer::screenshotDone, this, &NetStream::screenshotSaved);
    connect(m_player, &MpvPlayer::timeChanged, this, [this](double seconds) {
        // Until the file has started, the engine may still tell the time of
        // the one before; while a seek runs, the time is where it goes.
        if (m_state == State::Closed || m_state == State::Opening || m_seekTarget ||
            seconds == m_time)
            return;
        m_time = seconds;
        emit timeChanged();
    });
    connect(m_player, &MpvPlayer::durationChanged, this, [this](double seconds) {
        if (seconds == m_duration)
            return;
        m_duration = seconds;
        emit durationChanged();
    });
    connect(m_player, &MpvPlayer::tracksChanged, this, &NetStream::takeTracks);
    connect(m_player, &MpvPlayer::subtitleTrackChanged, this, [this](int id) {
        if (id == m_subtitleTrack)
            return;
        m_subtitleTrack = id;
        emit subtitleTrackChanged();
    });
    connect(m_player, &MpvPlayer::loopChanged, this, [this](double start, double end) {
        if (start == m_loopStart && end == m_loopEnd)
            return;
        m_loopStart = start;
        m_loopEnd = end;
        emit loopChanged();
    });
    connect(m_player, &MpvPlayer::subtitlesAdded, this, [this](bool added) {
        if (m_subtitlesAsked.isEmpty())
            return;
        const SubtitlesAsked asked = m_subtitlesAsked.takeFirst();
        if (asked.announce)
            emit subtitlesLoaded(added, asked.path);
    });
    connect(m_player, &MpvPlayer::levelsChanged, this, [this](const QVariantMap& metadata) {
        // The engine between files still reports the last one's sound.
        if (m_state == State::Playing || m_state == State::Ended)
            takeLevels(ChannelLevels(metadata));
    });
    connect(m_player, &MpvPlayer::videoSizeChanged, this, [this](int width, int height) {
        m_decodedSize = QSize(width, height);
        // Movies learn the size after NetStream.Play.Start, as with any stream.
        if (m_state != State::Opening)
            publishVideoSize();
    });
}

NetStream::~NetStream() = default;

void NetStream::setBufferTime(double seconds)
{
    if (seconds == m_bufferTime || seconds < 0)
        return;
    m_bufferTime = seconds;
    emit bufferTimeChanged();
}

void NetStream::setMeasureLevels(bool on)
{
    if (on == m_measureLevels)
        return;
    m_measureLevels = on;
    m_player->setLevelsMeasured(on);
    if (!on)
        takeLevels({});
    emit measureLevelsChanged();
}

void NetStream::takeLevels(QVariantList levels)
{
    if (levels == m_audioLevels)
        return;
    m_audioLevels = std::move(levels);
    emit audioLevelsChanged();
}

void NetStream::report(const char* code, const char* level, const QString& description)
{
    QVariantMap info{{QStringLiteral("code"), QString::fromLatin1(code)},
                     {QStringLiteral("level"), QString::fromLatin1(level)}};
    if (!description.isEmpty())
        info.insert(QStringLiteral("description"), description);
    emit status(info);
}

void NetStream::reset()
{
    m_state = State::Closed;
    m_seeking = false;
    m_seekTarget.reset();
    m_pendingSteps = 0;
    m_subtitlesAsked.clear();
    m_localPath.clear();
    m_metaData.reset();
    m_metaInfo.clear();
    m_decodedSize = QSize();
    m_decodedDisplaySize = QSize();
    takeLevels({});
    const bool bytes = m_bytesLoaded != 0 || m_bytesTotal != 0;
    m_bytesLoaded = m_bytesTotal = 0;
    if (bytes)
        emit bytesChanged();
    if (m_time != 0) {
        m_time = 0;
        emit timeChanged();
    }
    if (m_duration != 0) {
        m_duration = 0;
        emit durationChanged();
    }
    if (m_videoWidth != 0 || m_videoHeight != 0 || m_displaySize != QSize(0, 0)) {
        m_videoWidth = m_videoHeight = 0;
        m_displaySize = QSize(0, 0);
        emit videoSizeChanged();
    }
    // Each file starts with its subtitles on time (the engine is told at the load).
    if (m_subtitleDelay != 0) {
        m_subtitleDelay = 0;
        emit subtitleDelayChanged();
    }
    if (m_tracksKnown || !m_subtitleTracks.isEmpty()) {
        m_tracksKnown = m_hasVideo = false;
        m_audioCodec.clear();
        m_audioSampleRate = m_audioChannels = 0;
        m_subtitleTracks.clear();
        emit tracksChanged();
    }
}

void NetStream::takeTracks(const QVariantList& tracks)
{
    // An empty list is the engine between files, not a file without tracks.
    if (m_state == State::Closed || tracks.isEmpty())
        return;
    m_tracksKnown = true;
    m_hasVideo = false;
    m_audioCodec.clear();
    m_audioSampleRate = m_audioChannels = 0;
    m_subtitleTracks.clear();
    for (const QVariant& entry : tracks) {
        const QVariantMap track = entry.toMap();
        const QString type = track.value(QStringLiteral("type")).toString();
        const bool selected = track.value(QStringLiteral("selected")).toBool();
        if (type == QLatin1String("video") && selected &&
            !track.value(QStringLiteral("albumart")).toBool()) {
            m_hasVideo = true;
        } else if (type == QLatin1String("audio") && selected) {
            m_audioCodec = track.value(QStringLiteral("codec")).toString();
            m_audioSampleRate = track.value(QStringLiteral("demux-samplerate")).toInt();
            m_audioChannels = track.value(QStringLiteral("demux-channel-count")).toInt();
        } else if (type == QLatin1String("sub")) {
            m_subtitleTracks.append(QVariantMap{
                {QStringLiteral("id"), track.value(QStringLiteral("id")).toInt()},
                {QStringLiteral("title"), track.value(QStringLiteral("title")).toString()},
                {QStringLiteral("lang"), track.value(QStringLiteral("lang")).toString()},
                {QStringLiteral("codec"), track.value(QStringLiteral("codec")).toString()},
                {QStringLiteral("file"),
                 track.value(QStringLiteral("external-filename")).toString()}});
        }
    }
    emit tracksChanged();
}

void NetStream::play(const QString& path)
{
    close();
    const std::optional<QString> local = LocalMoviePath(path);
    const std::optional<qint64> size = local ? FlvFileSize(*local) : std::nullopt;
    if (!size) {
        // Reported from the event loop, as a stream that fails to open does.
        QTimer::singleShot(0, this, [this] {
            report("NetStream.Play.StreamNotFound", "error",
                   QStringLiteral("it could not be read"));
        });
        return;
    }
    m_bytesTotal = static_cast<double>(*size);
    m_localPath = *local;
    const QByteArray encoded = QFile::encodeName(*local);
    // Bounded: whatever the file's metadata holds, the movie gets what it
    // can show, in one piece.
    std::optional<FileStretch> cut;
    if (std::optional<ScriptData> script =
            ReadFlvScriptData(encoded.toStdString(), MetaInfoLimits())) {
        m_metaInfo = QString::fromStdString(MetaInfoText(script->value, script->leftOut));
        if (script->Entries() > kMaxEngineMetaDataEntries)
            cut = FileStretch{script->tagOffset, script->tagLength};
        m_metaData = std::move(script->value);
    }
    if (!m_context) {
        m_context = MovieContext::of(this);
        if (m_context)
            connect(m_context, &MovieContext::volumeChanged, this, &NetStream::applyVolume);
    }
    m_state = State::Opening;
    m_player->load(encoded, m_context ? m_context->sceneGraphContext() : nullptr,
                   cut ? &*cut : nullptr);
    applyVolume();
    m_player->setSpeed(m_speed);
    m_player->setSubtitlesVisible(m_subtitlesVisible);
    emit bytesChanged();
}

void NetStream::close()
{
    if (m_state != State::Closed)
        m_player->stop();
    reset();
}

void NetStream::pause()
{
    if (m_state != State::Closed)
        m_player->setPaused(true);
}

void NetStream::resume()
{
    if (m_state != State::Closed)
        m_player->setPaused(false);
}

void NetStream::seek(double seconds)
{
    if (m_state != State::Playing && m_state != State::Ended)
        return;
    m_seeking = true;
    m_seekTarget = std::max(0.0, seconds);
    m_player->seek(*m_seekTarget);
    if (*m_seekTarget != m_time) {
        m_time = *m_seekTarget;
        emit timeChanged();
    }
}

void NetStream::step(int frames)
{
    if (m_state != State::Playing && m_state != State::Ended)
        return;
    if (m_seeking)
        m_pendingSteps += frames;
    else
        startStep(frames);
}

void NetStream::startStep(int frames)
{
    // A step back is a seek to the frame before; one forward plays a frame.
    if (frames < 0)
        m_seeking = true;
    m_player->step(frames);
}

void NetStream::saveScreenshot(const QString& path)
{
    const std::optional<QString> local = LocalMoviePath(path);
    if ((m_state != State::Playing && m_state != State::Ended) || !local) {
        QTimer::singleShot(0, this, [this] { emit screenshotSaved(false); });
        return;
    }
    m_player->saveScreenshot(QFile::encodeName(*local));
}

void NetStream::loadSubtitles(const QString& path)
{
    const std::optional<QString> local = LocalMoviePath(path);
    const QString format = local ? SubtitleFormatOf(*local) : QString();
    if ((m_state != State::Playing && m_state != State::Ended) || format.isEmpty() ||
        !QFileInfo(*local).isFile()) {
        QTimer::singleShot(0, this, [this, path] { emit subtitlesLoaded(false, path); });
        return;
    }
    m_subtitlesAsked.append({path, true});
    m_player->addSubtitles(QFile::encodeName(*local), format.toLatin1(), true);
}

void NetStream::setSubtitleTrack(int id)
{
    if (m_state != State::Closed)
        m_player->setSubtitleTrack(id);
}

// The stream's own settings, handed to the engine: what is read back is
// what was set last, even before the engine has taken it, so that steps
// that come quickly add up.
void NetStream::setSubtitlesVisible(bool visible)
{
    if (visible == m_subtitlesVisible)
        return;
    m_subtitlesVisible = visible;
    m_player->setSubtitlesVisible(visible);
    emit subtitlesVisibleChanged();
}

void NetStream::setSubtitleDelay(double seconds)
{
    if (m_state == State::Closed || seconds == m_subtitleDelay)
        return;
    m_subtitleDelay = seconds;
    m_player->setSubtitleDelay(seconds);
    emit subtitleDelayChanged();
}

void NetStream::setLoop(double start, double end)
{
    if (m_state == State::Playing || m_state == State::Ended)
        m_player->setLoop(start, start < 0 ? -1 : end);
}

void NetStream::setSpeed(double speed)
{
    if (!(speed > 0) || speed == m_speed)
        return;
    m_speed = speed;
    m_player->setSpeed(speed);
    emit speedChanged();
}

void NetStream::applyVolume()
{
    m_player->setVolume(m_context ? m_context->volume() : 100.0);
}

void NetStream::onRestarted()
{
    if (m_state == State::Opening) {
        m_state = State::Playing;
        // A local file is all there as soon as it plays.
        m_bytesLoaded = m_bytesTotal;
        emit bytesChanged();
        report("NetStream.Play.Start");
        if (m_metaData) {
            if (QJSEngine* engine = qmlEngine(this))
                emit metaData(ToScript(*engine, *m_metaData), m_metaInfo);
        }
        report("NetStream.Buffer.Full");
        publishVideoSize();
        // Files beside it that hold its name; the best is shown.
        const QStringList beside = SubtitleFilesBeside(m_localPath);
        for (const QString& file : beside) {
            m_subtitlesAsked.append({file, false});
            m_player->addSubtitles(QFile::encodeName(file), SubtitleFormatOf(file).toLatin1(),
                                   file == beside.first());
        }
    } else if (m_seeking) {
        m_seeking = false;
        m_seekTarget.reset();
        report("NetStream.Seek.Notify");
        report("NetStream.Buffer.Full");
        // One step at a time: a step back is a seek of its own.
        if (m_pendingSteps != 0) {
            const int step = m_pendingSteps > 0 ? 1 : -1;
            m_pendingSteps -= step;
            startStep(step);
            while (!m_seeking && m_pendingSteps > 0) {
                --m_pendingSteps;
                startStep(1);
            }
        }
    }
}

void NetStream::publishVideoSize()
{
    // The shown size follows the decoded one; until the engine tells it, the
    // samples are taken as square.
    QSize display = m_decodedDisplaySize.isEmpty() || m_decodedSize.isEmpty()
                        ? m_decodedSize
                        : m_decodedDisplaySize;
    if (display.isEmpty())
        display = QSize(0, 0);
    const int width = std::max(0, m_decodedSize.width());
    const int height = std::max(0, m_decodedSize.height());
    if (width == m_videoWidth && height == m_videoHeight && display == m_displaySize)
        return;
    m_videoWidth = width;
    m_videoHeight = height;
    m_displaySize = display;
    emit videoSizeChanged();
}

void NetStream::onEof(bool reached)
{
    if (reached && m_state == State::Playing) {
        m_state = State::Ended;
        m_seekTarget.reset();
        report("NetStream.Play.Stop");
    } else if (!reached && m_state == State::Ended) {
        m_state = State::Playing;
    }
}

} // namespace flash
