// Pictures of the movie to look at: the welcome panel, a playing video, and
// full screen with the bars shown. Saved under the build folder.
#include "PlayerMedia.h"
#include "PlayerMovie.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <set>

namespace playertest {
namespace {

using ScreenshotTest = PlayerMovie;

// Saves the control's picture and checks that something was drawn.
void Shoot(QWidget* view, const char* name, int width, int height)
{
    QDir().mkpath(SCREENSHOT_DIR);
    QImage image = view->grab().toImage();
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << name;
    QString path = QString(SCREENSHOT_DIR) + "/player-" + name + ".png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

TEST_F(ScreenshotTest, Welcome)
{
    RunFrames(10);
    Shoot(m_control->widget(), "welcome", 330, 306);
}

TEST_F(ScreenshotTest, PlayingWindowed)
{
    OpenAndWaitForPicture(Media("640x360"));
    VolumeChanging(70);
    Resize(650, 426);
    ResetLayout();
    RunFrames(40);
    MouseMove({300, 200});
    RunFrames(3);
    Shoot(m_control->widget(), "playing", 650, 426);
}

TEST_F(ScreenshotTest, FullScreenWithTheBars)
{
    OpenAndWaitForPicture(Media("640x360"));
    Set("isFullScreen", "1");
    Resize(1280, 720);
    ResetLayout();
    RunFrames(50);
    MouseMove({640, 360});
    RunFrames(3);
    Shoot(m_control->widget(), "fullscreen", 1280, 720);
}

} // namespace
} // namespace playertest
