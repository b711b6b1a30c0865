// What one control's movie shares with the runtime's QML services: the
// singletons of its engine and the movie-wide sound volume.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QOpenGLContext;
class QQmlEngine;
class QWidget;

namespace flash {

class ExternalInterfaceService;
class MouseService;
class MovieService;

class MovieContext : public QObject
{
    Q_OBJECT
public:
    MovieContext(QQmlEngine* engine, QWidget* view, QObject* parent = nullptr);

    // The context of the control whose engine runs a movie object; null
    // outside a control (a component created elsewhere).
    static MovieContext* of(const QQmlEngine* engine);
    static MovieContext* of(const QObject* movieObject);

    ExternalInterfaceService* externalInterface() const { return m_externalInterface; }
    MovieService* movie() const { return m_movie; }
    MouseService* mouse() const { return m_mouse; }

    // The OpenGL context of the movie's scene graph, once it has one; null
    // for other scene graphs and before the first frame is drawn.
    QOpenGLContext* sceneGraphContext() const;

    // 0-100, linear; every stream of the movie plays at it.
    double volume() const { return m_volume; }
    void setVolume(double volume);

signals:
    void volumeChanged();

private:
    ExternalInterfaceService* m_externalInterface;
    MovieService* m_movie;
    MouseService* m_mouse;
    QPointer<QWidget> m_view;
    double m_volume = 100;
};

} // namespace flash
