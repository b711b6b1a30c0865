#include "NetStream.h"

#include "Amf0.h"
#include "LocalMoviePath.h"
#include "MetaInfoText.h"
#include "MovieContext.h"
#include "MpvPlayer.h"
#include "ScriptValue.h"

#include <QFile>
#include <QFileInfo>
#include <QJSEngine>
#include <QQmlEngine>
#include <QTimer>

namespace flash {

NetStream::NetStream(QObject* parent) : QObject(parent), m_player(new MpvPlayer(this))
{
    connect(m_player, &MpvPlayer::playbackRestarted, this, &NetStream::onRestarted);
    connect(m_player, &MpvPlayer::eofChanged, this, &NetStream::onEof);
    connect(m_player, &MpvPlayer::openFailed, this, [this] {
        if (m_state == State::Opening) {
            m_state = State::Closed;
            report("NetStream.Play.StreamNotFound", "error");
        }
    });
    connect(m_player, &MpvPlayer::timeChanged, this, [this](double seconds) {
        if (m_state == State::Closed || seconds == m_time)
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

void NetStream::report(const char* code, const char* level)
{
    emit status(QVariantMap{{QStringLiteral("code"), QString::fromLatin1(code)},
                            {QStringLiteral("level"), QString::fromLatin1(level)}});
}

void NetStream::reset()
{
    m_state = State::Closed;
    m_seeking = false;
    m_metaData.reset();
    m_metaInfo.clear();
    m_decodedSize = QSize();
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
    if (m_videoWidth != 0 || m_videoHeight != 0) {
        m_videoWidth = m_videoHeight = 0;
        emit videoSizeChanged();
    }
}

void NetStream::play(const QString& path)
{
    close();
    const std::optional<QString> local = LocalMoviePath(path);
    const std::optional<qint64> size = local ? FlvFileSize(*local) : std::nullopt;
    if (!size) {
        // Reported from the event loop, as a stream that fails to open does.
        QTimer::singleShot(0, this, [this] { report("NetStream.Play.StreamNotFound", "error"); });
        return;
    }
    m_bytesTotal = static_cast<double>(*size);
    const QByteArray encoded = QFile::encodeName(*local);
    // Bounded: whatever the file's metadata holds, the movie gets what it
    // can show, in one piece.
    if (std::optional<ScriptData> script =
            ReadFlvScriptData(encoded.toStdString(), MetaInfoLimits())) {
        m_metaInfo = QString::fromStdString(MetaInfoText(script->value, script->leftOut));
        m_metaData = std::move(script->value);
    }
    if (!m_context) {
        m_context = MovieContext::of(this);
        if (m_context)
            connect(m_context, &MovieContext::volumeChanged, this, &NetStream::applyVolume);
    }
    m_state = State::Opening;
    m_player->load(encoded, m_context ? m_context->sceneGraphContext() : nullptr);
    applyVolume();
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
    m_player->seek(std::max(0.0, seconds));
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
    } else if (m_seeking) {
        m_seeking = false;
        report("NetStream.Seek.Notify");
        report("NetStream.Buffer.Full");
    }
}

void NetStream::publishVideoSize()
{
    if (m_decodedSize.width() == m_videoWidth && m_decodedSize.height() == m_videoHeight)
        return;
    m_videoWidth = m_decodedSize.width();
    m_videoHeight = m_decodedSize.height();
    emit videoSizeChanged();
}

void NetStream::onEof(bool reached)
{
    if (reached && m_state == State::Playing) {
        m_state = State::Ended;
        report("NetStream.Play.Stop");
    } else if (!reached && m_state == State::Ended) {
        m_state = State::Playing;
    }
}

} // namespace flash
