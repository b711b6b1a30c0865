// The scene graph the runtime picks: software where OpenGL runs on the CPU or
// is missing, Qt's own choice on real GPUs, and the user's choice above both.
#include "SceneGraphChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

namespace {

using flash::SceneGraph;

TEST(SceneGraphChoiceTest, RendererStrings)
{
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"LLVMPIPE", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Mesa 22.3)", false},
        {"", false},
    };
    for (const auto& [renderer, software] : cases)
        EXPECT_EQ(flash::IsSoftwareRasterizer(renderer), software) << renderer.constData();
}

TEST(SceneGraphChoiceTest, Choice)
{
    const std::optional<QByteArray> none;
    const std::optional<QByteArray> cpu = QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)");
    const std::optional<QByteArray> gpu = QByteArray("Mesa Intel(R) Xe Graphics (TGL GT2)");
    const std::vector<std::tuple<bool, QString, std::optional<QByteArray>, SceneGraph>> cases = {
        {false, "xcb", gpu, SceneGraph::Default},
        {false, "wayland", gpu, SceneGraph::Default},
        {false, "xcb", cpu, SceneGraph::Software},
        {false, "wayland", cpu, SceneGraph::Software},
        {false, "xcb", none, SceneGraph::Software},
        {false, "offscreen", none, SceneGraph::Software},
        {false, "minimal", gpu, SceneGraph::Software},
        {false, "vnc", none, SceneGraph::Software},
        // The user's setting is left to Qt, whatever the probe would say.
        {true, "xcb", cpu, SceneGraph::Default},
        {true, "xcb", none, SceneGraph::Default},
        {true, "offscreen", none, SceneGraph::Default},
    };
    for (const auto& [userChose, platform, renderer, expected] : cases)
        EXPECT_EQ(flash::ChooseSceneGraph(userChose, platform, renderer), expected)
            << userChose << " " << platform.toStdString() << " "
            << (renderer ? renderer->constData() : "(none)");
}

TEST(SceneGraphChoiceTest, GpuDeviceNodes)
{
    const std::vector<std::pair<QStringList, bool>> cases = {
        {{}, false},
        {{"dri/"}, false},
        {{"dri/by-path/"}, false},
        {{"dri/card0"}, true},
        {{"dri/renderD128"}, true},
        {{"nvidiactl"}, true},
        {{"nvidia0", "null"}, false},
    };
    for (const auto& [entries, expected] : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        for (const QString& entry : entries) {
            const QString path = root.filePath(entry);
            if (entry.endsWith(QLatin1Char('/'))) {
                ASSERT_TRUE(QDir().mkpath(path));
                continue;
            }
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(flash::HasGpuDevice(root.path()), expected) << entries.join(' ').toStdString();
    }
}

TEST(SceneGraphChoiceTest, UserSettingsAreSeen)
{
    const QByteArray savedQuick = qgetenv("QT_QUICK_BACKEND");
    const QByteArray savedRhi = qgetenv("QSG_RHI_BACKEND");
    const std::vector<std::tuple<const char*, const char*, bool>> cases = {
        {nullptr, nullptr, false}, {"software", nullptr, true}, {"", nullptr, false},
        {nullptr, "opengl", true}, {nullptr, "", false},        {"rhi", "vulkan", true},
    };
    for (const auto& [quick, rhi, expected] : cases) {
        quick ? qputenv("QT_QUICK_BACKEND", quick) : qunsetenv("QT_QUICK_BACKEND");
        rhi ? qputenv("QSG_RHI_BACKEND", rhi) : qunsetenv("QSG_RHI_BACKEND");
        EXPECT_EQ(flash::UserChoseSceneGraph(), expected)
            << (quick ? quick : "(unset)") << " " << (rhi ? rhi : "(unset)");
    }
    savedQuick.isNull() ? qunsetenv("QT_QUICK_BACKEND") : qputenv("QT_QUICK_BACKEND", savedQuick);
    savedRhi.isNull() ? qunsetenv("QSG_RHI_BACKEND") : qputenv("QSG_RHI_BACKEND", savedRhi);
}

} // namespace
