// The two ways a frame reaches the screen show the same picture: software
// rendering on the offscreen platform, OpenGL under an X server when asked
// for; and an X server whose OpenGL runs on the CPU gets the software path.
#include "support/FfmpegFixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using testsupport::RunFfmpeg;
using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

// Plays the file in the console and saves a picture of the stage.
testsupport::ProcessResult Shoot(std::vector<std::string> prefix, const std::string& video,
                                 const std::string& shot)
{
    prefix.insert(prefix.end(),
                  {"QT_LOGGING_RULES=uzeraz.runtime.*.debug=true", UZERAZ_MOVIE, STREAM_MOVIE});
    // Paused at once and sought to one point, so both pictures show the same frame.
    const std::string input = "wait 50\n"
                              "call <invoke name=\"play\"><arguments><string>" +
                              video +
                              "</string></arguments></invoke>\n"
                              "waitfor onDimension 5000\n"
                              "call <invoke name=\"pause\"></invoke>\n"
                              "call <invoke name=\"seek\"><arguments><number>1</number>"
                              "</arguments></invoke>\n"
                              "waitfor status 5000\n"
                              "wait 300\n"
                              "shot " +
                              shot + "\n";
    return RunProcess(prefix, input);
}

std::vector<std::string> XvfbPrefix(const std::vector<std::string>& environment)
{
    std::vector<std::string> prefix = {"xvfb-run", "-a", "-s", "-screen 0 800x600x24", "env"};
    // Only the case's own settings count.
    prefix.insert(prefix.end(),
                  {"-u", "QT_QUICK_BACKEND", "-u", "QSG_RHI_BACKEND", "QT_QPA_PLATFORM=xcb"});
    prefix.insert(prefix.end(), environment.begin(), environment.end());
    return prefix;
}

double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum += std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                   std::abs(p.blue() - q.blue());
        }
    return sum / (3.0 * a.width() * a.height());
}

TEST(RenderPathTest, OpenGlAndSoftwareShowTheSamePicture)
{
    TempDir dir;
    const std::string video = dir.File("clip.flv");
    ASSERT_TRUE(
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc=d=2:r=25:s=320x240", "-c:v", "flv", video}).ok());

    const std::string soft = dir.File("software.png");
    const auto software = Shoot({"env", "QT_QPA_PLATFORM=offscreen"}, video, soft);
    ASSERT_EQ(software.exitCode, 0) << software.err;
    EXPECT_NE(software.err.find("rendering in software"), std::string::npos) << software.err;

    const std::string gl = dir.File("opengl.png");
    const auto opengl = Shoot(XvfbPrefix({"QSG_RHI_BACKEND=opengl"}), video, gl);
    ASSERT_EQ(opengl.exitCode, 0) << opengl.err;
    EXPECT_NE(opengl.err.find("rendering with OpenGL"), std::string::npos) << opengl.err;

    const QImage a(QString::fromStdString(soft)), b(QString::fromStdString(gl));
    ASSERT_EQ(a.size(), QSize(320, 240));
    ASSERT_EQ(b.size(), a.size());
    // Scaling filters differ a little; a flipped or empty picture differs a lot.
    EXPECT_LT(MeanDifference(a, b), 6.0);
    EXPECT_GT(MeanDifference(a, a.mirrored(false, true)), 20.0);
}

TEST(RenderPathTest, CpuOpenGlGetsTheSoftwareSceneGraphUnlessTheUserChose)
{
    TempDir dir;
    const std::string video = dir.File("clip.flv");
    ASSERT_TRUE(
        RunFfmpeg({"-f", "lavfi", "-i", "testsrc=d=2:r=25:s=320x240", "-c:v", "flv", video}).ok());
    struct Case
    {
        std::vector<std::string> environment;
        const char* choice;
        const char* path;
    };
    // Xvfb's OpenGL is Mesa's CPU rasterizer.
    const std::vector<Case> cases = {
        {{}, "-> software", "rendering in software"},
        {{"QSG_RHI_BACKEND=opengl"}, "the user's", "rendering with OpenGL"},
        {{"QT_QUICK_BACKEND=software"}, "the user's", "rendering in software"},
    };
    for (const Case& c : cases) {
        const std::string shot = dir.File("shot.png");
        const auto run = Shoot(XvfbPrefix(c.environment), video, shot);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find(c.choice), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.path), std::string::npos) << run.err;
        EXPECT_EQ(QImage(QString::fromStdString(shot)).size(), QSize(320, 240));
    }
}

} // namespace
