#include "MovieModule.h"

#include "ExternalInterfaceService.h"
#include "MouseService.h"
#include "MovieContext.h"
#include "MovieService.h"
#include "MovieStage.h"
#include "NetStream.h"
#include "SoundVolume.h"
#include "VideoItem.h"

#include <QQmlEngine>

#include <mutex>

namespace flash {

namespace {

constexpr const char* kUri = "Uzeraz.Movie";

template <typename Service, Service* (MovieContext::*get)() const>
QObject* ServiceOf(QQmlEngine* engine, QJSEngine*)
{
    MovieContext* context = MovieContext::of(engine);
    return context ? (context->*get)() : nullptr;
}

} // namespace

void RegisterMovieModule()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qmlRegisterType<MovieStage>(kUri, 1, 0, "Stage");
        qmlRegisterType<NetStream>(kUri, 1, 0, "NetStream");
        qmlRegisterType<VideoItem>(kUri, 1, 0, "Video");
        qmlRegisterType<SoundVolume>(kUri, 1, 0, "Sound");
        qmlRegisterSingletonType<ExternalInterfaceService>(
            kUri, 1, 0, "ExternalInterface",
            ServiceOf<ExternalInterfaceService, &MovieContext::externalInterface>);
        qmlRegisterSingletonType<MovieService>(kUri, 1, 0, "Movie",
                                               ServiceOf<MovieService, &MovieContext::movie>);
        qmlRegisterSingletonType<MouseService>(kUri, 1, 0, "Mouse",
                                               ServiceOf<MouseService, &MovieContext::mouse>);
    });
}

} // namespace flash
