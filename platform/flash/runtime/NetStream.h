// NetStream: progressive playback of a local FLV file, with the status codes
// and the onMetaData object that movies expect.
#pragma once

#include "Value.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QVariantMap>

#include <optional>

namespace flash {

class MovieContext;
class MpvPlayer;

class NetStream : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double time READ time NOTIFY timeChanged FINAL)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged FINAL)
    Q_PROPERTY(double bytesLoaded READ bytesLoaded NOTIFY bytesChanged FINAL)
    Q_PROPERTY(double bytesTotal READ bytesTotal NOTIFY bytesChanged FINAL)
    Q_PROPERTY(double bufferTime READ bufferTime WRITE setBufferTime NOTIFY bufferTimeChanged FINAL)
    Q_PROPERTY(int videoWidth READ videoWidth NOTIFY videoSizeChanged FINAL)
    Q_PROPERTY(int videoHeight READ videoHeight NOTIFY videoSizeChanged FINAL)
    Q_PROPERTY(int displayWidth READ displayWidth NOTIFY videoSizeChanged FINAL)
    Q_PROPERTY(int displayHeight READ displayHeight NOTIFY videoSizeChanged FINAL)
    Q_PROPERTY(double speed READ speed WRITE setSpeed NOTIFY speedChanged FINAL)
public:
    explicit NetStream(QObject* parent = nullptr);
    ~NetStream() override;

    Q_INVOKABLE void play(const QString& path);
    Q_INVOKABLE void close();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void seek(double seconds);
    // One frame forward (frames > 0) or back; the stream is paused there.
    Q_INVOKABLE void step(int frames);
    // Writes the picture shown now, at its decoded size, to a local path;
    // screenshotSaved tells how it went.
    Q_INVOKABLE void saveScreenshot(const QString& path);

    double time() const { return m_time; }
    double duration() const { return m_duration; }
    double bytesLoaded() const { return m_bytesLoaded; }
    double bytesTotal() const { return m_bytesTotal; }
    double bufferTime() const { return m_bufferTime; }
    void setBufferTime(double seconds);
    int videoWidth() const { return m_videoWidth; }
    int videoHeight() const { return m_videoHeight; }
    int displayWidth() const { return m_displaySize.width(); }
    int displayHeight() const { return m_displaySize.height(); }
    double speed() const { return m_speed; }
    void setSpeed(double speed);

    // For the Video item that shows this stream.
    MpvPlayer* player() const { return m_player; }

signals:
    void status(const QVariantMap& info);
    // The file's onMetaData object, bounded (see MetaInfoText.h), and its
    // properties as the lines that show them.
    void metaData(const QJSValue& info, const QString& lines);
    void timeChanged();
    void durationChanged();
    void bytesChanged();
    void bufferTimeChanged();
    void videoSizeChanged();
    void speedChanged();
    void screenshotSaved(bool saved);

private:
    void reset();
    void report(const char* code, const char* level = "status",
                const QString& description = QString());
    void onRestarted();
    void onEof(bool reached);
    void applyVolume();
    void publishVideoSize();
    void startStep(int frames);

    MpvPlayer* m_player;
    QPointer<MovieContext> m_context;
    enum class State
    {
        Closed,
        Opening,
        Playing,
        Ended
    } m_state = State::Closed;
    bool m_seeking = false;
    // Frame steps asked for while a seek was under way: the engine would
    // drop them, so they wait for the seek to end.
    int m_pendingSteps = 0;
    double m_time = 0;
    double m_duration = 0;
    double m_bytesLoaded = 0;
    double m_bytesTotal = 0;
    double m_bufferTime = 0.1;
    int m_videoWidth = 0;
    int m_videoHeight = 0;
    QSize m_decodedSize;
    QSize m_decodedDisplaySize;
    QSize m_displaySize{0, 0};
    double m_speed = 1;
    std::optional<Value> m_metaData;
    QString m_metaInfo;
};

} // namespace flash
