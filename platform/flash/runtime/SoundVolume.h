// Sound: the movie's overall volume, 0-100, applied to every stream it plays.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

namespace flash {

class MovieContext;

class SoundVolume : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged FINAL)
public:
    using QObject::QObject;

    double volume() const;
    void setVolume(double volume);

    void classBegin() override;
    void componentComplete() override {}

signals:
    void volumeChanged();

private:
    QPointer<MovieContext> m_context;
    double m_pending = 100;
};

} // namespace flash
