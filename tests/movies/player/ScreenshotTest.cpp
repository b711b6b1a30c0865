// Pictures of the movie to look at: the welcome panel, a playing video, and
// full screen with the bars shown. Saved under the build folder.
#include "PlayerMedia.h"
#include "PlayerMovie.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace playertest {
namespace {

using ScreenshotTest = PlayerMovie;

// A place of the picture and the colour it must hold: the skin's colours
// exactly, the video's within what scaling and colour conversion change.
struct Spot
{
    QPoint at;
    QColor colour;
    int tolerance;
};

constexpr int kExact = 2;
constexpr int kVideo = 48;

// Saves the control's picture, then checks the spots that must hold a known look.
void Shoot(QWidget* view, const char* name, int width, int height, const std::vector<Spot>& spots)
{
    QDir().mkpath(SCREENSHOT_DIR);
    QImage image = view->grab().toImage();
    ASSERT_EQ(image.width(), width);
    ASSERT_EQ(image.height(), height);
    QString path = QString(SCREENSHOT_DIR) + "/player-" + name + ".png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    for (const Spot& spot : spots) {
        const QColor seen = image.pixelColor(spot.at);
        const int off = std::max({std::abs(seen.red() - spot.colour.red()),
                                  std::abs(seen.green() - spot.colour.green()),
                                  std::abs(seen.blue() - spot.colour.blue())});
        EXPECT_LE(off, spot.tolerance) << name << " at " << spot.at.x() << "," << spot.at.y()
                                       << ": " << seen.name().toStdString() << " where "
                                       << spot.colour.name().toStdString() << " belongs";
    }
}

const QColor kCaption("#262c35");
const QColor kAccent("#3a91f5");
const QColor kBackground("#16191e");
const QColor kStage("#000000");
const QColor kWhite("#ffffff");
// The test pattern's first and fourth bars. Its moving parts cross every
// place of the picture in turn, so the pictures are taken of one frame held
// still: what a busy machine has played by then changes nothing.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

TEST_F(ScreenshotTest, Welcome)
{
    RunFrames(10);
    Shoot(m_control->widget(), "welcome", 330, 306,
          {{{5, 5}, kCaption, kExact},    // the caption bar
           {{165, 72}, kAccent, kExact},  // the play sign's ring
           {{100, 150}, kStage, kExact},  // the panel's ground
           {{120, 211}, kWhite, kExact},  // the open button's label
           {{24, 287}, kWhite, kExact}}); // the play button's sign
}

TEST_F(ScreenshotTest, PlayingWindowed)
{
    OpenAndWaitForPicture(Media("still640x360"));
    VolumeChanging(70);
    Resize(650, 426);
    ResetLayout();
    RunFrames(40);
    MouseMove({300, 200});
    RunFrames(3);
    Shoot(m_control->widget(), "playing", 650, 426,
          {{{5, 5}, kCaption, kExact},
           {{60, 150}, kRed, kVideo}, // the picture, scaled to the window
           {{380, 150}, kBlue, kVideo},
           {{28, 406}, kAccent, kExact},        // the pause button
           {{300, 420}, kBackground, kExact}}); // the bar below the picture
}

TEST_F(ScreenshotTest, FullScreenWithTheBars)
{
    OpenAndWaitForPicture(Media("still640x360"));
    Set("isFullScreen", "1");
    Resize(1280, 720);
    ResetLayout();
    RunFrames(50);
    MouseMove({640, 360});
    RunFrames(3);
    Shoot(m_control->widget(), "fullscreen", 1280, 720,
          {{{100, 300}, kRed, kVideo}, // the picture fills the screen
           {{750, 300}, kBlue, kVideo},
           {{275, 700}, kAccent, kExact}}); // the bars float over it, 60 % of its width
}

TEST_F(ScreenshotTest, TheOnScreenMessageTheTimeUnderThePointerAndATooltip)
{
    OpenAndWaitForPicture(Media("still640x360"));
    Resize(650, 426);
    ResetLayout();
    RunFrames(5);
    PausePlay();
    QQuickItem* bar = Item("ProgressBar");
    MouseMove(bar->mapToScene(QPointF(bar->width() * 0.75, 2)));
    RunFrames(3);
    QQuickItem* osd = Item("OsdMessage");
    ASSERT_TRUE(osd->isVisible());
    const int osdLeft = int(osd->x());
    Shoot(m_control->widget(), "message", 650, 426,
          {{{osdLeft + 1, int(osd->y()) + 15}, kAccent, kExact}, // the message's stripe
           {{osdLeft - 8, int(osd->y()) + 15}, QColor(0, 255, 255), kVideo}}); // the picture
    MouseMove(CentreOf("OpenBut"));
    ASSERT_TRUE(WaitFor(
        [&] {
            for (QQuickItem* o : m_root->window()->contentItem()->childItems())
                if (o->objectName() == "Tip" && o->property("shown").toBool())
                    return true;
            return false;
        },
        2000));
    RunFrames(2);
    Shoot(m_control->widget(), "tooltip", 650, 426, {});
}

} // namespace
} // namespace playertest
