// The two MPRIS interfaces on the service's object: each property reads the
// service's state, each method passes its request on.
#pragma once

#include "MprisService.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

namespace desktop {

class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit FINAL)
    Q_PROPERTY(bool CanRaise READ CanRaise FINAL)
    Q_PROPERTY(bool HasTrackList READ HasTrackList FINAL)
    Q_PROPERTY(QString Identity READ Identity FINAL)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry FINAL)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes FINAL)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes FINAL)
public:
    explicit MprisRootAdaptor(MprisService* service);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const { return m_service->description().identity; }
    QString DesktopEntry() const { return m_service->description().desktopEntry; }
    QStringList SupportedUriSchemes() const { return m_service->description().uriSchemes; }
    QStringList SupportedMimeTypes() const { return m_service->description().mimeTypes; }

public slots:
    void Raise() { m_service->Ask(MprisRequest::Raise); }
    void Quit() { m_service->Ask(MprisRequest::Quit); }

private:
    MprisService* m_service;
};

class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus FINAL)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate FINAL)
    Q_PROPERTY(QVariantMap Metadata READ Metadata FINAL)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume FINAL)
    Q_PROPERTY(qlonglong Position READ Position FINAL)
    Q_PROPERTY(double MinimumRate READ MinimumRate FINAL)
    Q_PROPERTY(double MaximumRate READ MaximumRate FINAL)
    Q_PROPERTY(bool CanGoNext READ CanGoNext FINAL)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious FINAL)
    Q_PROPERTY(bool CanPlay READ CanPlay FINAL)
    Q_PROPERTY(bool CanPause READ CanPause FINAL)
    Q_PROPERTY(bool CanSeek READ CanSeek FINAL)
    Q_PROPERTY(bool CanControl READ CanControl FINAL)
public:
    explicit MprisPlayerAdaptor(MprisService* service);

    QString PlaybackStatus() const { return m_service->state().playbackStatus; }
    double Rate() const { return m_service->state().rate; }
    void SetRate(double rate) { m_service->Ask(MprisRequest::SetRate, rate); }
    QVariantMap Metadata() const { return MprisMetadata(m_service->state()); }
    double Volume() const { return m_service->state().volume; }
    void SetVolume(double volume) { m_service->Ask(MprisRequest::SetVolume, volume); }
    qlonglong Position() const { return m_service->Position(); }
    double MinimumRate() const { return m_service->description().minimumRate; }
    double MaximumRate() const { return m_service->description().maximumRate; }
    bool CanGoNext() const { return m_service->state().canGoNext; }
    bool CanGoPrevious() const { return m_service->state().canGoPrevious; }
    bool CanPlay() const { return m_service->state().canPlay; }
    bool CanPause() const { return m_service->state().canPause; }
    bool CanSeek() const { return m_service->state().canSeek; }
    bool CanControl() const { return true; }

public slots:
    void Next() { m_service->Ask(MprisRequest::Next); }
    void Previous() { m_service->Ask(MprisRequest::Previous); }
    void Pause() { m_service->Ask(MprisRequest::Pause); }
    void PlayPause() { m_service->Ask(MprisRequest::PlayPause); }
    void Stop() { m_service->Ask(MprisRequest::Stop); }
    void Play() { m_service->Ask(MprisRequest::Play); }
    void Seek(qlonglong offset) { m_service->Ask(MprisRequest::Seek, offset); }
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString& uri) { m_service->Ask(MprisRequest::OpenUri, uri); }

signals:
    void Seeked(qlonglong Position);

private:
    MprisService* m_service;
};

} // namespace desktop
