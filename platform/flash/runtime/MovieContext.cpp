#include "MovieContext.h"

#include "ExternalInterfaceService.h"
#include "MouseService.h"
#include "MovieService.h"

#include <QOpenGLContext>
#include <QQmlEngine>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>

namespace flash {

namespace {
constexpr const char* kContextProperty = "_uzerazMovieContext";
}

MovieContext::MovieContext(QQmlEngine* engine, QWidget* view, QObject* parent)
    : QObject(parent), m_externalInterface(new ExternalInterfaceService(this)),
      m_movie(new MovieService(this)), m_mouse(new MouseService(view, this)), m_view(view)
{
    for (QObject* service : {static_cast<QObject*>(m_externalInterface),
                             static_cast<QObject*>(m_movie), static_cast<QObject*>(m_mouse)})
        QJSEngine::setObjectOwnership(service, QJSEngine::CppOwnership);
    engine->setProperty(kContextProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

MovieContext* MovieContext::of(const QQmlEngine* engine)
{
    if (!engine)
        return nullptr;
    return qobject_cast<MovieContext*>(engine->property(kContextProperty).value<QObject*>());
}

MovieContext* MovieContext::of(const QObject* movieObject)
{
    return of(qmlEngine(movieObject));
}

QOpenGLContext* MovieContext::sceneGraphContext() const
{
    auto* view = qobject_cast<QQuickWidget*>(m_view.data());
    QQuickWindow* window = view ? view->quickWindow() : nullptr;
    QSGRendererInterface* renderer = window ? window->rendererInterface() : nullptr;
    if (!renderer || renderer->graphicsApi() != QSGRendererInterface::OpenGL)
        return nullptr;
    return static_cast<QOpenGLContext*>(
        renderer->getResource(window, QSGRendererInterface::OpenGLContextResource));
}

void MovieContext::setVolume(double volume)
{
    volume = std::clamp(volume, 0.0, 100.0);
    if (volume == m_volume)
        return;
    m_volume = volume;
    emit volumeChanged();
}

} // namespace flash
