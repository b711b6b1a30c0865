// Which Qt Quick scene graph the movies draw with. Where OpenGL runs on the
// CPU (llvmpipe under Xvfb or in a virtual machine), the OpenGL scene graph
// costs several times the CPU and memory of the software one, which draws
// the same movie into memory; real GPUs keep the OpenGL path.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace flash {

enum class SceneGraph
{
    Default,  // Qt's own choice (OpenGL on desktop platforms)
    Software, // QSGRendererInterface::Software
};

// True when an OpenGL renderer string names a rasterizer that runs on the CPU.
bool IsSoftwareRasterizer(QByteArrayView glRenderer);

// True when the user picked a scene graph through Qt's environment variables.
bool UserChoseSceneGraph();

// True for platform plugins without OpenGL, where no probe is needed.
bool IsHeadlessPlatform(const QString& platformName);

// The choice from what is known: userChose wins; headless platforms draw in
// software; otherwise glRenderer is the probed renderer string, or nullopt
// when no OpenGL context could be made.
SceneGraph ChooseSceneGraph(bool userChose, const QString& platformName,
                            const std::optional<QByteArray>& glRenderer);

// True when devRoot holds a GPU's device node (a DRM card or render node, or
// NVIDIA's control device): without one, OpenGL can only run on the CPU.
bool HasGpuDevice(const QString& devRoot = QStringLiteral("/dev"));

// The renderer string of a throwaway context, or nullopt without OpenGL.
std::optional<QByteArray> ProbeGlRenderer();

// Decides once per process, before the first view; later calls do nothing.
// The probe runs only where a GPU device exists: loading a CPU rasterizer
// for it would cost tens of MiB for the rest of the process.
void ApplySceneGraphChoice();

} // namespace flash
