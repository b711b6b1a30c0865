// Subtitles on the player movie: a file beside the film loads by itself and
// is drawn over a paused frame, the key's toggle hides it, its timing moves,
// a file loads onto what plays, and the film's own onTextData captions are
// offered. The A-B loop and jumps that come while a seek runs.
#include "PlayerMedia.h"
#include "PlayerMovie.h"

#include "support/FfmpegFixture.h"
#include "support/Process.h"

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QWidget>

#include <filesystem>
#include <fstream>

namespace playertest {
namespace {

using SubtitlesTest = PlayerMovie;
using LoopAndJumpsTest = PlayerMovie;

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A subtitle of one line for the first five seconds.
std::string Srt(const std::string& line)
{
    return "1\n00:00:00,000 --> 00:00:05,000\n" + line + "\n\n";
}

// Pixels of the lower third of the picture that differ between two grabs.
int ChangedPixels(const QImage& a, const QImage& b, const QRect& box)
{
    int changed = 0;
    for (int y = box.top() + box.height() * 2 / 3; y < box.bottom(); ++y)
        for (int x = box.left(); x < box.right(); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    return changed;
}

QRect SceneBox(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toRect();
}

std::string Request(const char* name, const std::string& args = "")
{
    return std::string("<invoke name=\"") + name + "\">" +
           (args.empty() ? "" : "<arguments>" + args + "</arguments>") + "</invoke>";
}

std::string Number(double n)
{
    return "<number>" + std::to_string(n) + "</number>";
}

std::string Text(const std::string& s)
{
    return "<string>" + s + "</string>";
}

// The text between the answer's <string> tags.
std::string StringAnswer(const std::string& answer)
{
    const auto open = answer.find('>');
    const auto close = answer.rfind('<');
    return open == std::string::npos || close == std::string::npos || close <= open
               ? std::string()
               : answer.substr(open + 1, close - open - 1);
}

TEST_F(SubtitlesTest, AFileBesideTheFilmShowsOverThePausedFrameAndTheKeysHideAndMoveIt)
{
    testsupport::TempDir dir;
    const std::string film = dir.File("clip.flv");
    std::filesystem::copy_file(Media("320x240"), film);
    WriteText(dir.File("clip.srt"), Srt("HELLO WORLD OF SUBTITLES"));
    // Not the film's name: it stays out.
    WriteText(dir.File("other.srt"), Srt("NOT THIS ONE"));

    OpenAndWaitForPicture(film);
    ASSERT_TRUE(
        WaitFor([&] { return Object("ns")->property("subtitleTrack").toInt() > 0; }, 10000));
    EXPECT_EQ(StringAnswer(Call(Request("GetSubtitles"))),
              std::to_string(Object("ns")->property("subtitleTrack").toInt()) + "\t1\tclip.srt");
    PausePlay();
    Call(Request("MovieSeeking", Number(1)));
    RunFrames(20);
    QQuickItem* video = Item("tvvideo");
    const QImage shown = m_control->widget()->grab().toImage();

    Call(Request("ToggleSubtitles"));
    ASSERT_TRUE(WaitFor([&] { return !Object("ns")->property("subtitlesVisible").toBool(); }));
    RunFrames(20);
    const QImage hidden = m_control->widget()->grab().toImage();
    QDir().mkpath(SCREENSHOT_DIR);
    shown.save(QString(SCREENSHOT_DIR) + "/player-subtitles-shown.png");
    hidden.save(QString(SCREENSHOT_DIR) + "/player-subtitles-hidden.png");
    // The line is drawn in the lower part of the picture, and only there.
    const QRect box = SceneBox(video);
    EXPECT_GT(ChangedPixels(shown, hidden, box), 300);
    EXPECT_EQ(ChangedPixels(shown, hidden, box.adjusted(0, 0, 0, -box.height() / 3)), 0);
    // Hidden, the menu shows none ticked; the toggle again brings it back.
    EXPECT_EQ(StringAnswer(Call(Request("GetSubtitles"))).find("\t1\t"), std::string::npos);
    Call(Request("ToggleSubtitles"));
    ASSERT_TRUE(WaitFor([&] { return Object("ns")->property("subtitlesVisible").toBool(); }));

    // z and x: a tenth of a second each.
    Call(Request("ShiftSubtitles", Number(100)));
    Call(Request("ShiftSubtitles", Number(100)));
    Call(Request("ShiftSubtitles", Number(-100)));
    Call(Request("ShiftSubtitles", Number(100)));
    ASSERT_TRUE(WaitFor(
        [&] { return std::abs(Object("ns")->property("subtitleDelay").toDouble() - 0.2) < 1e-6; }));
    EXPECT_EQ(Item("OsdText")->property("text").toString().toStdString(), "Subtitle delay 0.2 s");

    // Off from the menu, then a file from elsewhere loads and shows.
    Call(Request("SelectSubtitles", Number(0)));
    ASSERT_TRUE(WaitFor([&] { return Object("ns")->property("subtitleTrack").toInt() == 0; }));
    testsupport::TempDir elsewhere;
    WriteText(elsewhere.File("dropped.srt"), Srt("DROPPED"));
    Call(Request("LoadSubtitles", Text(elsewhere.File("dropped.srt"))));
    ASSERT_TRUE(WaitFor([&] {
        return StringAnswer(Call(Request("GetSubtitles"))).find("\t1\tdropped.srt") !=
               std::string::npos;
    }));
    EXPECT_EQ(Item("OsdText")->property("text").toString().toStdString(), "Subtitles: dropped.srt");
    // Each kind is read as what it is.
    WriteText(elsewhere.File("dropped.vtt"), "WEBVTT\n\n00:00.000 --> 00:05.000\nVTT\n\n");
    Call(Request("LoadSubtitles", Text(elsewhere.File("dropped.vtt"))));
    ASSERT_TRUE(WaitFor([&] {
        return StringAnswer(Call(Request("GetSubtitles"))).find("\t1\tdropped.vtt") !=
               std::string::npos;
    }));
    // A file that is not there says so and changes nothing.
    Call(Request("LoadSubtitles", Text(elsewhere.File("missing.srt"))));
    ASSERT_TRUE(WaitFor([&] {
        return Item("OsdText")->property("text").toString().toStdString() ==
               "Subtitles could not be loaded: missing.srt";
    }));

    // The next file starts with its own choice and no delay.
    OpenAndWaitForPicture(Media("320x240"));
    ASSERT_TRUE(WaitFor([&] { return Get("PlayingState") == "1"; }));
    RunFrames(10);
    EXPECT_EQ(StringAnswer(Call(Request("GetSubtitles"))), "");
    EXPECT_EQ(Object("ns")->property("subtitleDelay").toDouble(), 0.0);
}

TEST_F(SubtitlesTest, TheFilmsOwnCaptionsAreOffered)
{
    testsupport::TempDir dir;
    WriteText(dir.File("captions.srt"), Srt("CAPTION"));
    const std::string film = dir.File("captioned.flv");
    const testsupport::ProcessResult made =
        testsupport::RunProcess({"ffmpeg",    "-hide_banner",
                                 "-loglevel", "error",
                                 "-nostdin",  "-y",
                                 "-i",        Media("320x240"),
                                 "-i",        dir.File("captions.srt"),
                                 "-map",      "0",
                                 "-map",      "1",
                                 "-c:v",      "copy",
                                 "-c:a",      "copy",
                                 "-c:s",      "text",
                                 film});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::filesystem::remove(dir.File("captions.srt"));
    OpenAndWaitForPicture(film);
    ASSERT_TRUE(WaitFor([&] {
        return StringAnswer(Call(Request("GetSubtitles"))).find("Captions in the file") !=
               std::string::npos;
    }));
}

TEST_F(LoopAndJumpsTest, TheLoopKeySetsAThenBThenClearsAndTheSeekBarShowsIt)
{
    OpenAndWaitForPicture(Media("long"));
    PausePlay();
    QObject* ns = Object("ns");
    QQuickItem* span = Item("LoopSpan");
    ASSERT_NE(span, nullptr);
    EXPECT_FALSE(span->isVisible());
    auto at = [&](double seconds) {
        Call(Request("MovieSeeking", Number(seconds - ns->property("time").toDouble())));
        ASSERT_TRUE(WaitFor(
            [&] { return std::abs(ns->property("time").toDouble() - seconds) < 0.2; }, 5000));
    };
    at(4);
    Call(Request("AbLoop"));
    ASSERT_TRUE(WaitFor([&] { return ns->property("loopStart").toDouble() > 3.5; }));
    EXPECT_EQ(ns->property("loopEnd").toDouble(), -1);
    EXPECT_EQ(Item("OsdText")->property("text").toString().toStdString(),
              "Loop from 00:04 (press again to end it)");
    RunFrames(2);
    EXPECT_TRUE(span->isVisible());
    at(6);
    Call(Request("AbLoop"));
    ASSERT_TRUE(WaitFor([&] { return ns->property("loopEnd").toDouble() > 5.5; }));
    EXPECT_EQ(Item("OsdText")->property("text").toString().toStdString(), "Loop 00:04 - 00:06");
    RunFrames(2);
    // 2 s of 20 on the bar.
    QQuickItem* bar = Item("ProgressBar");
    EXPECT_NEAR(span->width(), bar->width() * 2 / 20, 2.0);
    EXPECT_NEAR(span->x(), bar->width() * 4 / 20, 2.0);
    // With B set it goes back to A at once; played on, it comes back to A
    // instead of going past B.
    ASSERT_TRUE(WaitFor([&] { return std::abs(ns->property("time").toDouble() - 4) < 0.2; }));
    PausePlay();
    ASSERT_TRUE(WaitFor([&] { return ns->property("time").toDouble() > 5.5; }, 8000));
    ASSERT_TRUE(WaitFor([&] { return ns->property("time").toDouble() < 5.0; }, 8000));
    EXPECT_GE(ns->property("time").toDouble(), 3.9);
    Call(Request("AbLoop"));
    ASSERT_TRUE(WaitFor([&] { return ns->property("loopStart").toDouble() < 0; }));
    EXPECT_EQ(Item("OsdText")->property("text").toString().toStdString(), "Loop off");
    RunFrames(2);
    EXPECT_FALSE(span->isVisible());
}

TEST_F(LoopAndJumpsTest, JumpsThatComeWhileASeekRunsAddUp)
{
    OpenAndWaitForPicture(Media("30s"));
    QObject* ns = Object("ns");
    // Five bursts of six jumps, 10 ms apart, while it plays.
    for (int burst = 0; burst < 5; ++burst) {
        Call(Request("SeekToPercent", Number(0)));
        ASSERT_TRUE(WaitFor([&] { return ns->property("time").toDouble() < 1; }, 5000));
        RunFrames(3);
        const double from = ns->property("time").toDouble();
        for (int i = 0; i < 6; ++i) {
            MovieSeeking(3);
            Settle(10);
        }
        // Where the jumps went, and then a little play.
        ASSERT_TRUE(WaitFor([&] { return ns->property("time").toDouble() >= from + 17.9; }, 5000))
            << "burst " << burst << " from " << from << " ended at "
            << ns->property("time").toDouble();
        EXPECT_LT(ns->property("time").toDouble(), from + 18 + 1.5) << "burst " << burst;
    }
}

} // namespace
} // namespace playertest
