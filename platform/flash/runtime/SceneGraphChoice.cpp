#include "SceneGraphChoice.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

#include <mutex>

namespace flash {

Q_LOGGING_CATEGORY(lcSceneGraph, "uzeraz.runtime.scenegraph", QtWarningMsg)

bool IsSoftwareRasterizer(QByteArrayView glRenderer)
{
    const QByteArray renderer = glRenderer.toByteArray().toLower();
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (renderer.contains(name))
            return true;
    return false;
}

bool UserChoseSceneGraph()
{
    return !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
           !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND");
}

bool IsHeadlessPlatform(const QString& platformName)
{
    for (const char* name : {"offscreen", "minimal", "vnc"})
        if (platformName == QLatin1String(name))
            return true;
    return false;
}

SceneGraph ChooseSceneGraph(bool userChose, const QString& platformName,
                            const std::optional<QByteArray>& glRenderer)
{
    if (userChose)
        return SceneGraph::Default;
    if (IsHeadlessPlatform(platformName) || !glRenderer || IsSoftwareRasterizer(*glRenderer))
        return SceneGraph::Software;
    return SceneGraph::Default;
}

bool HasGpuDevice(const QString& devRoot)
{
    const QDir dri(devRoot + QStringLiteral("/dri"));
    if (!dri.entryList({QStringLiteral("card*"), QStringLiteral("renderD*")},
                       QDir::Files | QDir::System)
             .isEmpty())
        return true;
    return QFileInfo::exists(devRoot + QStringLiteral("/nvidiactl"));
}

std::optional<QByteArray> ProbeGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return std::nullopt;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    std::optional<QByteArray> renderer;
    if (text)
        renderer = QByteArray(text);
    context.doneCurrent();
    return renderer;
}

void ApplySceneGraphChoice()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const bool userChose = UserChoseSceneGraph();
        const QString platform = QGuiApplication::platformName();
        std::optional<QByteArray> renderer;
        const bool gpu = !userChose && !IsHeadlessPlatform(platform) && HasGpuDevice();
        if (gpu)
            renderer = ProbeGlRenderer();
        const SceneGraph choice = ChooseSceneGraph(userChose, platform, renderer);
        if (userChose)
            qCDebug(lcSceneGraph) << "the user's QT_QUICK_BACKEND or QSG_RHI_BACKEND decides";
        else
            qCDebug(lcSceneGraph) << "platform" << platform << "GPU device" << gpu << "GL renderer"
                                  << (renderer ? *renderer : QByteArray("(no context)")) << "->"
                                  << (choice == SceneGraph::Software ? "software" : "OpenGL");
        if (choice == SceneGraph::Software)
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    });
}

} // namespace flash
