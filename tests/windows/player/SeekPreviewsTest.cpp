// The seek bar's pictures: made off the window's thread from the key frame
// nearest the time asked, where the walk at open found them (a damaged file
// walked again), kept within their bound, dropped with their file; and in
// the real window, shown over the paused clip under the pointer, above its
// pause panel.
#include "PlayerWindow.h"

#include "res/CommandIds.h"
#include "support/FfmpegFixture.h"
#include "windows/player/FileCondition.h"
#include "windows/player/SeekPreviews.h"

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QQuickItem>
#include <QUrl>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

using playertest::Settle;
using playertest::WaitFor;

namespace {

std::string MakeClip(const testsupport::TempDir& dir, const std::string& name, int seconds)
{
    const std::string path = dir.File(name);
    const std::string d = std::to_string(seconds);
    EXPECT_TRUE(
        testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=" + d,
                                "-f", "lavfi", "-i", "sine=duration=" + d, "-g", "25", "-c:v",
                                "flv", "-c:a", "libmp3lame", path})
            .ok());
    return path;
}

struct Answer
{
    std::int64_t keyMs;
    std::string path;
};

TEST(SeekPreviews, AnswerWithTheNearestKeyFrameAboutAPointerWide)
{
    testsupport::TempDir dir;
    const std::string clip = MakeClip(dir, "a.flv", 10);
    std::vector<Answer> answers;
    SeekPreviews previews([&](std::int64_t ms, const std::string& path) {
        answers.push_back({ms, path});
    });
    previews.Request(4000); // nothing open: nothing comes
    Settle(100);
    EXPECT_TRUE(answers.empty());
    previews.Open(clip);
    previews.Request(6300);
    ASSERT_TRUE(WaitFor([&] { return !answers.empty(); }));
    // ffmpeg's MP3 moves every time by its encoder delay, some 25 ms.
    EXPECT_NEAR(answers[0].keyMs, 6000, 40);
    const QImage picture(QString::fromLocal8Bit(answers[0].path));
    EXPECT_EQ(picture.width(), SeekPreviews::kWidth);
    EXPECT_EQ(picture.height(), 120);
    // Asked again: the same picture, from the cache.
    previews.Request(5800);
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers[1].path, answers[0].path);
    EXPECT_EQ(previews.KeptCount(), 1u);
}

// Bytes of no tag written over the middle of a copy of the file.
std::string Damaged(const testsupport::TempDir& dir, const std::string& from)
{
    const std::string path = dir.File("damaged.flv");
    std::ifstream in(from, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fill(bytes.begin() + bytes.size() / 2, bytes.begin() + bytes.size() / 2 + 300, '\xff');
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(SeekPreviews, ComeFromTheKeyFramesTheWalkAtOpenListedOnceTheyAreThere)
{
    testsupport::TempDir dir;
    const std::string clip = MakeClip(dir, "a.flv", 6);
    // A sound file's key frames stand where the walk at open found them; a
    // damaged one's are walked again past the damage.
    OpenWalk walk = WalkAtOpen(clip);
    ASSERT_TRUE(walk.done);
    ASSERT_TRUE(walk.keyFrames);
    EXPECT_EQ(walk.keyFrames->size(), 6u);
    const OpenWalk damaged = WalkAtOpen(Damaged(dir, clip));
    ASSERT_TRUE(damaged.done);
    EXPECT_FALSE(damaged.keyFrames);

    std::vector<Answer> answers;
    SeekPreviews previews([&](std::int64_t ms, const std::string& path) {
        answers.push_back({ms, path});
    });
    previews.Open(clip, true);
    previews.Request(3900);
    Settle(150);
    EXPECT_TRUE(answers.empty()) << "an answer before the key frames were known";
    // Only the walk's list says where they are: a list of the first two
    // answers from those.
    walk.keyFrames->resize(2);
    previews.Listed(std::move(walk.keyFrames));
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 1; }));
    EXPECT_NEAR(answers[0].keyMs, 1000, 40);
    // The damaged file, walked by the previews themselves.
    previews.Open(dir.File("damaged.flv"), true);
    previews.Request(4900);
    previews.Listed(std::nullopt);
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 2; }));
    EXPECT_NEAR(answers[1].keyMs, 5000, 40);
}

TEST(SeekPreviews, KeepNoMoreThanTheirBoundAndDropThemWithTheFile)
{
    testsupport::TempDir dir;
    const std::string longer = MakeClip(dir, "long.flv", 70);
    const std::string other = MakeClip(dir, "other.flv", 3);
    std::vector<Answer> answers;
    std::string folder;
    {
        SeekPreviews previews([&](std::int64_t ms, const std::string& path) {
            answers.push_back({ms, path});
        });
        folder = previews.folder();
        previews.Open(longer);
        // A key frame a second for 70 s, asked one after the other as a
        // pointer moving along the bar asks.
        for (int s = 0; s < 70; ++s) {
            previews.Request(s * 1000);
            ASSERT_TRUE(WaitFor([&] { return answers.size() == std::size_t(s + 1); })) << s;
        }
        EXPECT_EQ(previews.KeptCount(), SeekPreviews::kKept);
        EXPECT_EQ(QDir(QString::fromLocal8Bit(folder)).entryList(QDir::Files).size(),
                  int(SeekPreviews::kKept));
        // Another file: the first one's pictures go, its answers too.
        previews.Request(69000);
        previews.Open(other);
        previews.Request(1000);
        const auto isFromOther = [](const Answer& a) { return std::llabs(a.keyMs - 1000) <= 40; };
        ASSERT_TRUE(WaitFor([&] { return answers.size() > 70 && isFromOther(answers.back()); }));
        Settle(100);
        for (std::size_t i = 70; i < answers.size(); ++i)
            EXPECT_TRUE(isFromOther(answers[i])) << "an answer for the file left behind";
        EXPECT_EQ(previews.KeptCount(), 1u);
        EXPECT_EQ(QDir(QString::fromLocal8Bit(folder)).entryList(QDir::Files).size(), 1);
    }
    EXPECT_FALSE(QDir(QString::fromLocal8Bit(folder)).exists());
}

TEST(SeekPreviews, AFileWithoutPicturesAnswersNothingAndAClosedOneStopsTheWalk)
{
    testsupport::TempDir dir;
    const std::string audio = dir.File("audio.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg(
                    {"-f", "lavfi", "-i", "sine=duration=2", "-c:a", "libmp3lame", audio})
                    .ok());
    std::vector<Answer> answers;
    SeekPreviews previews([&](std::int64_t ms, const std::string& path) {
        answers.push_back({ms, path});
    });
    previews.Open(audio);
    previews.Request(1000);
    Settle(200);
    EXPECT_TRUE(answers.empty());
    // Opened and asked again and again while the walk runs: it ends.
    const std::string clip = MakeClip(dir, "a.flv", 4);
    for (int i = 0; i < 20; ++i) {
        previews.Open(i % 2 ? clip : audio);
        previews.Request(2000);
    }
    ASSERT_TRUE(WaitFor([&] { return !answers.empty(); }));
    EXPECT_NEAR(answers.back().keyMs, 2000, 40);
}

TEST(SeekPreviews, ShowOverThePausedClipUnderThePointer)
{
    testsupport::TempDir dir;
    const std::string clip = MakeClip(dir, "clip.flv", 10);
    auto dialog = playertest::ShowPlayer();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(playertest::OpenAndWaitForPicture(*dialog, clip));
    dialog->OnCommand(res::kCmdPlayPause);
    ASSERT_EQ(dialog->flash().GetVariable("PlayingState"), "2");
    auto* bar = qobject_cast<QQuickItem*>(MovieItem(*dialog, QStringLiteral("ProgressBar")));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(WaitFor([&] { return bar->property("duration").toDouble() > 9; }));
    // The pointer rests at 70 % of the bar: 7 s.
    const QPoint at = bar->mapToScene(QPointF(bar->width() * 0.7, 2)).toPoint();
    QWidget* view = dialog->flash().widget();
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
    QObject* preview = MovieItem(*dialog, QStringLiteral("SeekPreview"));
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(WaitFor([&] { return preview->property("visible").toBool(); }));
    QObject* image = MovieItem(*dialog, QStringLiteral("SeekPreviewImage"));
    EXPECT_TRUE(image->property("source").toString().endsWith(QStringLiteral(".png")));
    EXPECT_EQ(image->property("paintedWidth").toDouble(), 160);
    // Still paused: the picture came without the playback waiting or moving.
    EXPECT_EQ(dialog->flash().GetVariable("PlayingState"), "2");
    Settle(500); // the panels' fades, and a frame drawn with the picture
    const QImage shot = dialog->grab().toImage();
    QDir().mkpath(QStringLiteral(UZERAZ_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(UZERAZ_SCREENSHOT_DIR "/seek-preview.png")));
    // Where the picture and the pause panel's button overlap, the picture
    // is what shows.
    auto* pictureItem = qobject_cast<QQuickItem*>(image);
    auto* pause = qobject_cast<QQuickItem*>(MovieItem(*dialog, QStringLiteral("PauseBut")));
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->isVisible());
    const QRectF pictureRect =
        pictureItem->mapRectToScene(QRectF(0, 0, pictureItem->width(), pictureItem->height()));
    const QRectF both = pictureRect.intersected(
        pause->mapRectToScene(QRectF(0, 0, pause->width(), pause->height())));
    ASSERT_GT(both.width() * both.height(), 400) << "the picture does not reach the pause panel";
    const QImage made(QUrl(image->property("source").toString()).toLocalFile());
    ASSERT_EQ(made.width(), 160);
    const QPoint shotOrigin = view->mapTo(dialog.get(), QPoint(0, 0));
    const qreal ratio = shot.devicePixelRatio();
    long difference = 0, samples = 0;
    for (int y = int(both.top()) + 2; y < int(both.bottom()) - 2; y += 3) {
        for (int x = int(both.left()) + 2; x < int(both.right()) - 2; x += 3) {
            const QColor shown =
                shot.pixelColor(QPoint(x + shotOrigin.x(), y + shotOrigin.y()) * ratio);
            const QColor own =
                made.pixelColor(int(x - pictureRect.left()), int(y - pictureRect.top()));
            difference += std::abs(shown.red() - own.red()) +
                          std::abs(shown.green() - own.green()) +
                          std::abs(shown.blue() - own.blue());
            ++samples;
        }
    }
    ASSERT_GT(samples, 0);
    EXPECT_LT(difference / samples, 12) << "the pause panel is drawn over the picture";
}

} // namespace
