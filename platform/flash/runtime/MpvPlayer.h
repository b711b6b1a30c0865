// One libmpv engine with a software render context. Its callbacks only post
// to the GUI thread; events are drained and frames rendered there, never
// blocking it.
#pragma once

#include "TrimmedFileStream.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <memory>

class QOpenGLContext;

struct mpv_event;
struct mpv_handle;
struct mpv_render_context;

namespace flash {

class GlFrameTarget;

class MpvPlayer : public QObject
{
    Q_OBJECT
public:
    explicit MpvPlayer(QObject* parent = nullptr);
    ~MpvPlayer() override;

    // False when the engine could not be started. With the scene graph's
    // OpenGL context the engine draws with OpenGL into textures shared with
    // it; otherwise (or when that fails) into memory.
    bool start(QOpenGLContext* sceneGraphContext = nullptr);
    bool usesOpenGL() const { return m_gl != nullptr; }

    // Starts the engine when needed and plays the file; with a cut, the
    // engine reads the file without those bytes (TrimmedFileStream.h).
    void load(const QByteArray& localPath, QOpenGLContext* sceneGraphContext = nullptr,
              const FileStretch* cut = nullptr);
    void stop();
    void setPaused(bool paused);
    void seek(double seconds);
    // volume: 0-100, linear.
    void setVolume(double volume);
    // 1 is normal speed.
    void setSpeed(double speed);
    // One frame forward (frames > 0) or back; the engine pauses there.
    void step(int frames);
    // Writes the current picture at its decoded size to path (the format
    // follows its extension); screenshotDone tells how it went.
    void saveScreenshot(const QByteArray& path);
    // Adds a subtitle file to what plays, read by the lavf demuxer format,
    // and shows it when select; subtitlesAdded tells how it went. One is
    // added at a time, in the order asked.
    void addSubtitles(const QByteArray& path, const QByteArray& format, bool select);
    // The subtitle track shown, by the engine's id; 0 shows none.
    void setSubtitleTrack(int id);
    void setSubtitlesVisible(bool visible);
    // Seconds the subtitles are shown later (negative: earlier).
    void setSubtitleDelay(double seconds);
    // Plays from start to end over and over; a negative end (or start) is none.
    void setLoop(double start, double end);
    // While on, the sound's levels are measured, frame by frame (levelsChanged).
    void setLevelsMeasured(bool on);

    // Renders the current frame scaled to target's size; called from a
    // frameReady() handler. False when there is nothing to draw into.
    bool render(QImage& target);
    // The OpenGL counterpart: draws the frame into a texture of that size
    // and returns its id (0 on failure).
    unsigned renderTexture(QSize size);

signals:
    void playbackRestarted();
    // The last file loaded could not be opened or played on; why, in words.
    void openFailed(const QString& reason);
    void playFailed(const QString& reason);
    void timeChanged(double seconds);
    void durationChanged(double seconds);
    void eofChanged(bool reached);
    void videoSizeChanged(int width, int height);
    void displaySizeChanged(int width, int height);
    void screenshotDone(bool saved);
    void subtitlesAdded(bool added);
    // Every track of what plays, each a map of the engine's names.
    void tracksChanged(const QVariantList& tracks);
    // 0 when none is shown.
    void subtitleTrackChanged(int id);
    // -1 for an end that is not set.
    void loopChanged(double start, double end);
    // The level filter's metadata of the last frame of sound; empty when
    // there is none.
    void levelsChanged(const QVariantMap& metadata);
    // A new frame is due; a handler that shows it calls render(), otherwise
    // it is skipped so playback goes on.
    void frameReady();

private:
    static void OnWakeup(void* self);
    static void OnUpdate(void* self);
    void drainEvents();
    void processUpdate();
    void handleProperty(const mpv_event* event);
    void command(std::initializer_list<const char*> args, std::uint64_t reply = 0);
    void setText(const char* name, const QByteArray& value);
    bool createRenderContext(QOpenGLContext* sceneGraphContext);
    void skipFrame();

    mpv_handle* m_mpv = nullptr;
    mpv_render_context* m_render = nullptr;
    std::atomic<bool> m_wakeupPosted{false};
    std::atomic<bool> m_updatePosted{false};
    bool m_frameTaken = false;
    // Events of a file loaded before the last load are not the stream's. The
    // engine numbers playlist entries 1, 2, ... as loads add them, so the last
    // load's entry is the count of loads it accepted.
    std::int64_t m_lastEntry = 0;
    std::int64_t m_currentEntry = 0;
    std::int64_t m_restartedEntry = 0;
    int m_loadRepliesPending = 0;
    // Seeks the engine has not taken yet: until it has taken the last one,
    // a restart is that of an earlier seek, and the time it shows is not
    // where the last seek goes.
    int m_seekRepliesPending = 0;
    struct SubtitleFile
    {
        QByteArray path;
        QByteArray format;
        bool select;
    };
    // Waiting to be added, the first being added now.
    QList<SubtitleFile> m_subtitleFiles;
    // The one being added belongs to a file loaded over since: its answer
    // is no one's.
    bool m_subtitleFileStale = false;
    void addNextSubtitles();
    double m_loopStart = -1;
    double m_loopEnd = -1;
    bool m_levelsMeasured = false;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    int m_displayWidth = 0;
    int m_displayHeight = 0;
    QImage m_skipTarget;
    std::unique_ptr<GlFrameTarget> m_gl;
    TrimmedFileStreams m_trimmed;
};

} // namespace flash
