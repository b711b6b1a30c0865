#include "MpvPlayer.h"

#include "GlFrameTarget.h"
#include "MpvNames.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <utility>
#include <vector>

namespace flash {

namespace {

enum PropertyId : std::uint64_t
{
    kTime = 1,
    kDurationId,
    kEof,
    kWidth,
    kHeight,
    kDisplayWidthId,
    kDisplayHeightId,
    kTracks,
    kSubtitleTrackId,
    kLoopStartId,
    kLoopEndId,
    kLevelsId
};

constexpr std::uint64_t kLoadReply = 1;
constexpr std::uint64_t kScreenshotReply = 2;
constexpr std::uint64_t kSeekReply = 3;
constexpr std::uint64_t kSubtitleAddReply = 4;

// An engine value as a Qt one: maps and lists as QVariantMap and QVariantList.
QVariant ToVariant(const mpv_node& node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return node.u.flag != 0;
    case MPV_FORMAT_INT64:
        return QVariant::fromValue<qlonglong>(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node.u.list->num; ++i)
            list.append(ToVariant(node.u.list->values[i]));
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node.u.list->num; ++i)
            map.insert(QString::fromUtf8(node.u.list->keys[i]), ToVariant(node.u.list->values[i]));
        return map;
    }
    default:
        return {};
    }
}

// A number the engine may also give as "no" (or nothing): fallback then.
double NumberOr(const mpv_event_property& property, double fallback)
{
    if (property.format != MPV_FORMAT_NODE || !property.data)
        return fallback;
    const QVariant value = ToVariant(*static_cast<const mpv_node*>(property.data));
    bool ok = false;
    const double number = value.toDouble(&ok);
    return value.typeId() != QMetaType::QString && ok ? number : fallback;
}

// Why a file did not play, in the words a status description uses.
QString EndReason(int error)
{
    switch (error) {
    case MPV_ERROR_NOTHING_TO_PLAY:
        return QStringLiteral("it holds no picture or sound that can be decoded");
    case MPV_ERROR_UNKNOWN_FORMAT:
        return QStringLiteral("its contents cannot be read as a video stream");
    case MPV_ERROR_LOADING_FAILED:
        return QStringLiteral("it could not be read");
    default:
        return QString::fromUtf8(mpv_error_string(error));
    }
}

} // namespace

MpvPlayer::MpvPlayer(QObject* parent) : QObject(parent) {}

MpvPlayer::~MpvPlayer()
{
    // The render context goes first, and no callback may post after this.
    if (m_render) {
        mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
        if (m_gl) {
            GlFrameTarget::Current current(*m_gl);
            mpv_render_context_free(m_render);
        } else {
            mpv_render_context_free(m_render);
        }
    }
    m_gl.reset();
    if (m_mpv) {
        mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
        mpv_terminate_destroy(m_mpv);
    }
}

bool MpvPlayer::start(QOpenGLContext* sceneGraphContext)
{
    if (m_mpv)
        return m_render != nullptr;
    // libmpv refuses to start unless numbers are formatted the C way.
    std::setlocale(LC_NUMERIC, "C");
    m_mpv = mpv_create();
    if (!m_mpv)
        return false;
    using namespace mpvname;
    for (const auto& option : kIsolation)
        mpv_set_option_string(m_mpv, option[0], option[1]);
    mpv_set_option_string(m_mpv, kVideoOutput, kVideoOutputLibmpv);
    mpv_set_option_string(m_mpv, kAudioFallbackToNull, "yes");
    mpv_set_option_string(m_mpv, kKeepOpen, "yes");
    mpv_set_option_string(m_mpv, kIdle, "yes");
    mpv_set_option_string(m_mpv, kKeepAspect, "no"); // the Video item's size is the picture's
    mpv_set_option_string(m_mpv, kDemuxerOptions, kDemuxerIgnoreIndex);
    mpv_set_option_string(m_mpv, kDemuxerFormat, kDemuxerFormatFlv);
    mpv_set_option_string(m_mpv, kHardwareDecoding, "no");
    mpv_set_option_string(m_mpv, kHardwareInterop, "no"); // no probing of GPU vendor libraries
    mpv_set_option_string(m_mpv, kPitchCorrection, "yes");
    for (const auto& option : kPlaybackCost)
        mpv_set_option_string(m_mpv, option[0], option[1]);
    if (m_levelsMeasured)
        mpv_set_option_string(m_mpv, kAudioFilters, kLevelFilter);
    const QByteArray audio = qgetenv("UZERAZ_AUDIO_OUTPUT");
    if (!audio.isEmpty())
        mpv_set_option_string(m_mpv, kAudioOutput, audio.constData());
    if (mpv_initialize(m_mpv) < 0 || !m_trimmed.Register(m_mpv))
        return false;

    mpv_observe_property(m_mpv, kTime, kTimePos, MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kDurationId, kDuration, MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, kEof, kEofReached, MPV_FORMAT_FLAG);
    mpv_observe_property(m_mpv, kWidth, kVideoWidth, MPV_FORMAT_INT64);
    mpv_observe_property(m_mpv, kHeight, kVideoHeight, MPV_FORMAT_INT64);
    mpv_observe_property(m_mpv, kDisplayWidthId, kDisplayWidth, MPV_FORMAT_INT64);
    mpv_observe_property(m_mpv, kDisplayHeightId, kDisplayHeight, MPV_FORMAT_INT64);
    mpv_observe_property(m_mpv, kTracks, kTrackList, MPV_FORMAT_NODE);
    mpv_observe_property(m_mpv, kSubtitleTrackId, kSubtitleTrack, MPV_FORMAT_NODE);
    mpv_observe_property(m_mpv, kLoopStartId, kLoopStart, MPV_FORMAT_NODE);
    mpv_observe_property(m_mpv, kLoopEndId, kLoopEnd, MPV_FORMAT_NODE);
    mpv_observe_property(m_mpv, kLevelsId, kLevelMetadata, MPV_FORMAT_NODE);
    mpv_set_wakeup_callback(m_mpv, &MpvPlayer::OnWakeup, this);

    // The render context must exist before the first file is loaded.
    if (!createRenderContext(sceneGraphContext))
        return false;
    mpv_render_context_set_update_callback(m_render, &MpvPlayer::OnUpdate, this);
    return true;
}

void MpvPlayer::OnWakeup(void* self)
{
    auto* player = static_cast<MpvPlayer*>(self);
    if (!player->m_wakeupPosted.exchange(true))
        QMetaObject::invokeMethod(player, &MpvPlayer::drainEvents, Qt::QueuedConnection);
}

void MpvPlayer::OnUpdate(void* self)
{
    auto* player = static_cast<MpvPlayer*>(self);
    if (!player->m_updatePosted.exchange(true))
        QMetaObject::invokeMethod(player, &MpvPlayer::processUpdate, Qt::QueuedConnection);
}

void MpvPlayer::command(std::initializer_list<const char*> args, std::uint64_t reply)
{
    std::vector<const char*> argv(args);
    argv.push_back(nullptr);
    mpv_command_async(m_mpv, reply, argv.data());
}

void MpvPlayer::load(const QByteArray& localPath, QOpenGLContext* sceneGraphContext,
                     const FileStretch* cut)
{
    if (!start(sceneGraphContext))
        return;
    m_videoWidth = m_videoHeight = 0;
    m_displayWidth = m_displayHeight = 0;
    setPaused(false);
    // What was chosen for the file before is not this one's: the engine
    // keeps these from file to file.
    // Subtitle files asked for the file before are not this one's.
    if (!m_subtitleFiles.isEmpty()) {
        m_subtitleFiles.resize(1);
        m_subtitleFileStale = true;
    }
    setText(mpvname::kSubtitleTrack, "auto");
    setText(mpvname::kDemuxerFormat, mpvname::kDemuxerFormatFlv);
    setSubtitleDelay(0);
    setLoop(-1, -1);
    ++m_lastEntry;
    ++m_loadRepliesPending;
    const std::string address = cut ? m_trimmed.Offer(localPath, *cut) : std::string();
    command({mpvname::kLoadFile, cut ? address.c_str() : localPath.constData()}, kLoadReply);
}

void MpvPlayer::stop()
{
    if (m_mpv)
        command({mpvname::kStop});
}

void MpvPlayer::setPaused(bool paused)
{
    if (!m_mpv)
        return;
    int flag = paused ? 1 : 0;
    mpv_set_property_async(m_mpv, 0, mpvname::kPause, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::seek(double seconds)
{
    if (!m_mpv)
        return;
    const QByteArray target = QByteArray::number(seconds, 'f', 3);
    ++m_seekRepliesPending;
    command({mpvname::kSeek, target.constData(), mpvname::kSeekAbsolute}, kSeekReply);
}

void MpvPlayer::setText(const char* name, const QByteArray& value)
{
    if (!m_mpv)
        return;
    const char* text = value.constData();
    mpv_set_property_async(m_mpv, 0, name, MPV_FORMAT_STRING, &text);
}

void MpvPlayer::addSubtitles(const QByteArray& path, const QByteArray& format, bool select)
{
    if (!m_mpv) {
        emit subtitlesAdded(false);
        return;
    }
    m_subtitleFiles.append({path, format, select});
    if (m_subtitleFiles.size() == 1)
        addNextSubtitles();
}

void MpvPlayer::addNextSubtitles()
{
    // The demuxer's format is the subtitle file's only while it is added;
    // the reply puts FLV back (and every load sets it again).
    const SubtitleFile& file = m_subtitleFiles.first();
    setText(mpvname::kDemuxerFormat, file.format);
    command({mpvname::kSubtitleAdd, file.path.constData(),
             file.select ? mpvname::kSubtitleAddSelect : mpvname::kSubtitleAddAuto},
            kSubtitleAddReply);
}

void MpvPlayer::setSubtitleTrack(int id)
{
    setText(mpvname::kSubtitleTrack, id > 0 ? QByteArray::number(id) : QByteArray(mpvname::kNo));
}

void MpvPlayer::setSubtitlesVisible(bool visible)
{
    if (!m_mpv)
        return;
    int flag = visible ? 1 : 0;
    mpv_set_property_async(m_mpv, 0, mpvname::kSubtitleVisibility, MPV_FORMAT_FLAG, &flag);
}

void MpvPlayer::setSubtitleDelay(double seconds)
{
    if (!m_mpv)
        return;
    mpv_set_property_async(m_mpv, 0, mpvname::kSubtitleDelay, MPV_FORMAT_DOUBLE, &seconds);
}

void MpvPlayer::setLoop(double start, double end)
{
    // The end first when clearing, the start first when setting: the engine
    // never holds an end without its start.
    const auto text = [](double seconds) {
        return seconds < 0 ? QByteArray(mpvname::kNo) : QByteArray::number(seconds, 'f', 3);
    };
    if (start < 0 || end < 0) {
        setText(mpvname::kLoopEnd, text(end));
        setText(mpvname::kLoopStart, text(start));
    } else {
        setText(mpvname::kLoopStart, text(start));
        setText(mpvname::kLoopEnd, text(end));
    }
}

void MpvPlayer::setLevelsMeasured(bool on)
{
    // The filter costs a pass over every sample: only while someone looks.
    if (on == m_levelsMeasured)
        return;
    m_levelsMeasured = on;
    setText(mpvname::kAudioFilters, on ? QByteArray(mpvname::kLevelFilter) : QByteArray());
    if (!on)
        emit levelsChanged({});
}

void MpvPlayer::setVolume(double volume)
{
    if (!m_mpv)
        return;
    // The engine's volume is cubic; this makes the movie's 0-100 linear.
    double level = 100.0 * std::cbrt(std::clamp(volume, 0.0, 100.0) / 100.0);
    mpv_set_property_async(m_mpv, 0, mpvname::kVolume, MPV_FORMAT_DOUBLE, &level);
}

void MpvPlayer::setSpeed(double speed)
{
    if (!m_mpv)
        return;
    mpv_set_property_async(m_mpv, 0, mpvname::kSpeed, MPV_FORMAT_DOUBLE, &speed);
}

void MpvPlayer::step(int frames)
{
    if (!m_mpv || frames == 0)
        return;
    // A step back is a seek of the engine's own.
    if (frames < 0) {
        ++m_seekRepliesPending;
        command({mpvname::kFrameBackStep}, kSeekReply);
    } else {
        command({mpvname::kFrameStep});
    }
}

void MpvPlayer::saveScreenshot(const QByteArray& path)
{
    if (!m_mpv) {
        emit screenshotDone(false);
        return;
    }
    command({mpvname::kScreenshotToFile, path.constData(), mpvname::kScreenshotVideo},
            kScreenshotReply);
}

void MpvPlayer::drainEvents()
{
    m_wakeupPosted = false;
    while (m_mpv) {
        mpv_event* event = mpv_wait_event(m_mpv, 0);
        switch (event->event_id) {
        case MPV_EVENT_NONE:
            return;
        case MPV_EVENT_START_FILE:
            m_currentEntry = static_cast<mpv_event_start_file*>(event->data)->playlist_entry_id;
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            // The restart of a seek that a later one follows is not the end of seeking.
            if (m_currentEntry == m_lastEntry &&
                (m_restartedEntry != m_currentEntry || m_seekRepliesPending == 0)) {
                m_restartedEntry = m_currentEntry;
                emit playbackRestarted();
            }
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            if (end->reason != MPV_END_FILE_REASON_ERROR || end->playlist_entry_id != m_lastEntry)
                break;
            // An entry that never restarted failed to open; one that did
            // stopped on a read or decode error.
            if (m_restartedEntry == m_lastEntry)
                emit playFailed(EndReason(end->error));
            else
                emit openFailed(EndReason(end->error));
            break;
        }
        case MPV_EVENT_COMMAND_REPLY:
            if (event->reply_userdata == kScreenshotReply)
                emit screenshotDone(event->error >= 0);
            if (event->reply_userdata == kSeekReply && m_seekRepliesPending > 0)
                --m_seekRepliesPending;
            if (event->reply_userdata == kSubtitleAddReply && !m_subtitleFiles.isEmpty()) {
                setText(mpvname::kDemuxerFormat, mpvname::kDemuxerFormatFlv);
                m_subtitleFiles.removeFirst();
                if (!std::exchange(m_subtitleFileStale, false))
                    emit subtitlesAdded(event->error >= 0);
                if (!m_subtitleFiles.isEmpty())
                    addNextSubtitles();
            }
            if (event->reply_userdata != kLoadReply)
                break;
            --m_loadRepliesPending;
            // A refused load adds no entry and never starts.
            if (event->error < 0) {
                --m_lastEntry;
                if (m_loadRepliesPending == 0)
                    emit openFailed(EndReason(event->error));
            }
            break;
        case MPV_EVENT_PROPERTY_CHANGE:
            handleProperty(event);
            break;
        default:
            break;
        }
    }
}

void MpvPlayer::handleProperty(const mpv_event* event)
{
    const auto* property = static_cast<mpv_event_property*>(event->data);
    const bool has = property->format != MPV_FORMAT_NONE && property->data;
    switch (event->reply_userdata) {
    case kTime:
        if (has)
            emit timeChanged(*static_cast<double*>(property->data));
        break;
    case kDurationId:
        emit durationChanged(has ? *static_cast<double*>(property->data) : 0.0);
        break;
    case kEof:
        emit eofChanged(has && *static_cast<int*>(property->data) != 0);
        break;
    case kWidth:
    case kHeight: {
        const int value = has ? static_cast<int>(*static_cast<std::int64_t*>(property->data)) : 0;
        (event->reply_userdata == kWidth ? m_videoWidth : m_videoHeight) = value;
        if ((m_videoWidth > 0) == (m_videoHeight > 0))
            emit videoSizeChanged(m_videoWidth, m_videoHeight);
        break;
    }
    case kDisplayWidthId:
    case kDisplayHeightId: {
        const int value = has ? static_cast<int>(*static_cast<std::int64_t*>(property->data)) : 0;
        (event->reply_userdata == kDisplayWidthId ? m_displayWidth : m_displayHeight) = value;
        if ((m_displayWidth > 0) == (m_displayHeight > 0))
            emit displaySizeChanged(m_displayWidth, m_displayHeight);
        break;
    }
    case kTracks:
        emit tracksChanged(property->format == MPV_FORMAT_NODE && property->data
                               ? ToVariant(*static_cast<mpv_node*>(property->data)).toList()
                               : QVariantList());
        break;
    case kSubtitleTrackId:
        emit subtitleTrackChanged(static_cast<int>(NumberOr(*property, 0)));
        break;
    case kLoopStartId:
    case kLoopEndId: {
        (event->reply_userdata == kLoopStartId ? m_loopStart : m_loopEnd) = NumberOr(*property, -1);
        emit loopChanged(m_loopStart, m_loopEnd);
        break;
    }
    case kLevelsId:
        if (m_levelsMeasured)
            emit levelsChanged(property->format == MPV_FORMAT_NODE && property->data
                                   ? ToVariant(*static_cast<mpv_node*>(property->data)).toMap()
                                   : QVariantMap());
        break;
    default:
        break;
    }
}

} // namespace flash
