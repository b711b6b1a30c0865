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
    // What the file holds, once the engine has looked: whether a picture
    // plays, and the sound's codec, rate (Hz) and channels.
    Q_PROPERTY(bool tracksKnown READ tracksKnown NOTIFY tracksChanged FINAL)
    Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY tracksChanged FINAL)
    Q_PROPERTY(QString audioCodec READ audioCodec NOTIFY tracksChanged FINAL)
    Q_PROPERTY(int audioSampleRate READ audioSampleRate NOTIFY tracksChanged FINAL)
    Q_PROPERTY(int audioChannels READ audioChannels NOTIFY tracksChanged FINAL)
    // The subtitles on offer, the file's own captions and the files beside
    // or added to it, each a map: id, title, lang, codec, file (the path of
    // a subtitle file, empty for the file's own).
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTracks NOTIFY tracksChanged FINAL)
    // The id of the one shown; 0 for none.
    Q_PROPERTY(int subtitleTrack READ subtitleTrack WRITE setSubtitleTrack NOTIFY
                   subtitleTrackChanged FINAL)
    Q_PROPERTY(bool subtitlesVisible READ subtitlesVisible WRITE setSubtitlesVisible NOTIFY
                   subtitlesVisibleChanged FINAL)
    // Seconds they come later (negative: earlier).
    Q_PROPERTY(double subtitleDelay READ subtitleDelay WRITE setSubtitleDelay NOTIFY
                   subtitleDelayChanged FINAL)
    // The A-B loop's ends in seconds, -1 where not set.
    Q_PROPERTY(double loopStart READ loopStart NOTIFY loopChanged FINAL)
    Q_PROPERTY(double loopEnd READ loopEnd NOTIFY loopChanged FINAL)
    // While true, the sound's levels are measured as it plays: audioLevels,
    // one map a channel, {peak, rms} in dB of full scale (-100 for silence),
    // of the last frame of sound heard; empty while nothing is measured.
    Q_PROPERTY(bool measureLevels READ measureLevels WRITE setMeasureLevels NOTIFY
                   measureLevelsChanged FINAL)
    Q_PROPERTY(QVariantList audioLevels READ audioLevels NOTIFY audioLevelsChanged FINAL)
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
    // Adds a subtitle file (a local path) and shows it; subtitlesLoaded
    // tells how it went.
    Q_INVOKABLE void loadSubtitles(const QString& path);
    // From start to end over and over; a negative end leaves only the start
    // set, a negative start clears the loop.
    Q_INVOKABLE void setLoop(double start, double end);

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
    bool tracksKnown() const { return m_tracksKnown; }
    bool hasVideo() const { return m_hasVideo; }
    QString audioCodec() const { return m_audioCodec; }
    int audioSampleRate() const { return m_audioSampleRate; }
    int audioChannels() const { return m_audioChannels; }
    QVariantList subtitleTracks() const { return m_subtitleTracks; }
    int subtitleTrack() const { return m_subtitleTrack; }
    void setSubtitleTrack(int id);
    bool subtitlesVisible() const { return m_subtitlesVisible; }
    void setSubtitlesVisible(bool visible);
    double subtitleDelay() const { return m_subtitleDelay; }
    void setSubtitleDelay(double seconds);
    bool measureLevels() const { return m_measureLevels; }
    void setMeasureLevels(bool on);
    QVariantList audioLevels() const { return m_audioLevels; }
    double loopStart() const { return m_loopStart; }
    double loopEnd() const { return m_loopEnd; }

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
    void subtitlesLoaded(bool loaded, const QString& path);
    void tracksChanged();
    void subtitleTrackChanged();
    void subtitlesVisibleChanged();
    void subtitleDelayChanged();
    void loopChanged();
    void measureLevelsChanged();
    void audioLevelsChanged();

private:
    void reset();
    void report(const char* code, const char* level = "status",
                const QString& description = QString());
    void onRestarted();
    void onEof(bool reached);
    void applyVolume();
    void publishVideoSize();
    void startStep(int frames);
    void takeTracks(const QVariantList& tracks);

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
    // Where the last seek goes: the time until it has got there, so that
    // jumps that come while a seek runs add up.
    std::optional<double> m_seekTarget;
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
    bool m_tracksKnown = false;
    bool m_hasVideo = false;
    QString m_audioCodec;
    int m_audioSampleRate = 0;
    int m_audioChannels = 0;
    QVariantList m_subtitleTracks;
    int m_subtitleTrack = 0;
    bool m_subtitlesVisible = true;
    double m_subtitleDelay = 0;
    double m_loopStart = -1;
    double m_loopEnd = -1;
    bool m_measureLevels = false;
    QVariantList m_audioLevels;
    void takeLevels(QVariantList levels);
    // Subtitle files asked for and not yet answered, the oldest first; those
    // found beside the film are added without a word.
    struct SubtitlesAsked
    {
        QString path;
        bool announce;
    };
    QList<SubtitlesAsked> m_subtitlesAsked;
    QString m_localPath;
};

} // namespace flash
