// Opening and playing real files: status, metadata, size, pause, seeking and
// the end of the file.
#include "PlayerMedia.h"
#include "PlayerMovie.h"

#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"
#include "support/Process.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QQuickItem>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace playertest {
namespace {

using PlaybackTest = PlayerMovie;

// "mm:ss/mm:ss" split into the two times in seconds.
std::pair<int, int> PositionSeconds(const std::string& position)
{
    auto slash = position.find('/');
    auto seconds = [](const std::string& t) {
        return ReadLeadingInt(t) * 60 + ReadLeadingInt(t.substr(t.find(':') + 1));
    };
    if (slash == std::string::npos)
        return {-1, -1};
    return {seconds(position.substr(0, slash)), seconds(position.substr(slash + 1))};
}

TEST_F(PlaybackTest, OpeningReportsStatusMetadataAndSize)
{
    const std::string& file = Media("indexed");
    OpenAndWaitForPicture(file);

    ASSERT_FALSE(ArgsOf("onStatus").empty());
    bool started = false;
    for (const std::string& code : ArgsOf("onStatus"))
        started = started || code.find("Start") != std::string::npos;
    EXPECT_TRUE(started);
    EXPECT_EQ(Get("PlayingState"), "1");
    EXPECT_EQ(StateOf("MsgBox"), "empty");

    // Every scalar property in file order, as "name = value" lines of one
    // command; none for the key-frame index object.
    auto expected = ScalarMetadata(file);
    ASSERT_EQ(ArgsOf("onMetaInfo").size(), 1u);
    const std::vector<std::string> reported = testsupport::Lines(ArgsOf("onMetaInfo")[0]);
    ASSERT_EQ(reported.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [name, value] = expected[i];
        const std::string& line = reported[i];
        ASSERT_EQ(line.substr(0, name.size() + 3), name + " = ") << line;
        std::string text = line.substr(name.size() + 3);
        char* end = nullptr;
        double number = std::strtod(value.c_str(), &end);
        if (end && *end == '\0' && !value.empty())
            EXPECT_DOUBLE_EQ(std::strtod(text.c_str(), nullptr), number) << line;
        else
            EXPECT_EQ(text, value) << line;
    }
    ASSERT_FALSE(CompoundMetadata(file).empty());
    for (const std::string& object : CompoundMetadata(file))
        for (const std::string& line : reported)
            EXPECT_NE(line.rfind(object + " = ", 0), 0u) << line;

    ASSERT_EQ(ArgsOf("onDuration").size(), 1u);
    EXPECT_NEAR(std::atof(ArgsOf("onDuration")[0].c_str()), 3.0, 0.1);
    EXPECT_EQ(ArgsOf("onDimension"), std::vector<std::string>{"320x240"});
    EXPECT_EQ(ArgsOf("SetZoom"), std::vector<std::string>{"330x306"});
    // SetZoom follows onDimension.
    auto names = Names();
    auto dim = std::find(names.begin(), names.end(), "onDimension");
    EXPECT_NE(std::find(dim, names.end(), "SetZoom"), names.end());

    EXPECT_EQ(Get("videoWidth"), "320");
    EXPECT_EQ(Get("videoHeight"), "240");
    EXPECT_EQ(Get("ZoomRate"), "100%");
    EXPECT_DOUBLE_EQ(Item("tvvideo")->width(), 320);
    EXPECT_EQ(StateOf("ZoomBar"), "shown");
    RunFrames(3);
    EXPECT_EQ(PositionSeconds(Get("Position")).second, 3);
    EXPECT_EQ(Object("PositionField")->property("text").toString().toStdString(), Get("Position"));
}

TEST_F(PlaybackTest, PausePlayTogglesBetweenTwoAndOne)
{
    OpenAndWaitForPicture(Media("320x240"));
    EXPECT_EQ(ReadNumberAnswer(PausePlay()), 2);
    EXPECT_EQ(Get("PlayingState"), "2");
    EXPECT_EQ(StateOf("MsgBox"), "pause");
    EXPECT_EQ(Item("PlayBut")->property("symbol").toString(), "play");
    EXPECT_EQ(ReadNumberAnswer(PausePlay()), 1);
    EXPECT_EQ(Get("PlayingState"), "1");
    EXPECT_EQ(StateOf("MsgBox"), "empty");
    EXPECT_EQ(Item("PlayBut")->property("symbol").toString(), "pause");
}

TEST_F(PlaybackTest, ThePausePanelButtonResumes)
{
    OpenAndWaitForPicture(Media("320x240"));
    PausePlay();
    RunFrames(10); // the panel fades in
    Click(CentreOf("PauseBut"));
    EXPECT_EQ(Get("PlayingState"), "1");
}

TEST_F(PlaybackTest, SeekingMovesTheTimeAndClampsAtZero)
{
    OpenAndWaitForPicture(Media("640x360"));
    // Paused wherever playing got to by then: under a second in, yet not at
    // the start on a busy machine.
    PausePlay();
    MovieSeeking(5);
    ASSERT_TRUE(WaitFor([&] { return PositionSeconds(Get("Position")).first == 5; }, 5000))
        << Get("Position");
    MovieSeeking(-5);
    ASSERT_TRUE(WaitFor([&] { return PositionSeconds(Get("Position")).first == 0; }, 5000))
        << Get("Position");
    // From there, five seconds back is before the start: it stops at zero.
    MovieSeeking(-5);
    ASSERT_TRUE(WaitFor([&] { return GetInt("PlayingPosition") == 0; }, 5000)) << Get("Position");
    RunFrames(10);
    EXPECT_EQ(PositionSeconds(Get("Position")), std::make_pair(0, 10));
    EXPECT_EQ(Get("PlayingState"), "2");
}

TEST_F(PlaybackTest, SeekingPastTheEndStopsPausedAtTheStart)
{
    OpenAndWaitForPicture(Media("320x240"));
    RunFrames(10);
    EXPECT_EQ(Get("PlayingState"), "1") << Dump();
    MovieSeeking(5);
    // Commands reach the host through its event queue, after the state.
    auto stopped = [&] {
        for (const std::string& code : ArgsOf("onStatus"))
            if (code.find("Stop") != std::string::npos)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor([&] { return Get("PlayingState") == "2" && stopped(); }, 8000)) << Dump();
    RunFrames(10);
    EXPECT_EQ(PositionSeconds(Get("Position")).first, 0);
    EXPECT_EQ(StateOf("MsgBox"), "pause");
}

// With or without the file's own key-frame index, the time reads 00:00.
TEST_F(PlaybackTest, TheEndOfTheFileLeavesItPausedAtTheStart)
{
    for (const char* media : {"320x240", "indexed"}) {
        OpenAndWaitForPicture(Media(media));
        ASSERT_TRUE(WaitFor([&] { return Get("PlayingState") == "2"; }, 10000)) << media;
        RunFrames(10);
        EXPECT_EQ(PositionSeconds(Get("Position")), std::make_pair(0, 3)) << media;
        EXPECT_LT(std::atof(Get("PlayingPosition").c_str()), 2) << media;
        EXPECT_EQ(StateOf("MsgBox"), "pause") << media;
        EXPECT_TRUE(Item("PausePanel")->isVisible()) << media;
    }
}

TEST_F(PlaybackTest, TheSeekBarSeeksToWhereItIsPressed)
{
    OpenAndWaitForPicture(Media("640x360"));
    PausePlay();
    QQuickItem* bar = Item("ProgressBar");
    QQuickItem* knob = Item("DragDot");
    const double width = bar->width();
    auto at = [&](double fraction) { return bar->mapToScene({width * fraction, 2}); };
    MouseMove(at(0.5));
    MousePress(at(0.5));
    EXPECT_NEAR(knob->x(), width * 0.5 + 44.5, 1e-6);
    EXPECT_TRUE(WaitFor([&] { return PositionSeconds(Get("Position")).first == 5; }, 5000))
        << Get("Position");
    SendDrag(at(0.8));
    EXPECT_NEAR(knob->x(), width * 0.8 + 44.5, 1e-6);
    EXPECT_TRUE(WaitFor([&] { return PositionSeconds(Get("Position")).first == 8; }, 5000))
        << Get("Position");
    // Past the end the knob stops short of it and the seek stays at the end.
    SendDrag(at(1.5));
    EXPECT_NEAR(knob->x(), width + 40, 1e-6);
    MouseRelease(at(1.5));
    RunFrames(10);
    // Released, the knob follows the time again.
    EXPECT_NEAR(knob->x(), width * std::atof(Get("PlayingPosition").c_str()) / 100 + 44.5, 0.5);
}

TEST_F(PlaybackTest, ADurationThatRoundsUpToAMinuteReadsAsOne)
{
    OpenAndWaitForPicture(Media("59.7s"));
    RunFrames(3);
    const std::string position = Get("Position");
    EXPECT_EQ(position.substr(position.find('/')), "/01:00");
    EXPECT_EQ(Get("DownloadPosition"), "100");
}

// A second file never keeps the first one's length, even without metadata.
TEST_F(PlaybackTest, ANewFileWithoutMetadataUsesItsOwnDuration)
{
    OpenAndWaitForPicture(Media("320x240"));
    EXPECT_NEAR(std::atof(Get("videoDuration").c_str()), 3.0, 0.1);
    ClearCommands();
    OpenFLV(Media("nometa"));
    EXPECT_EQ(Get("videoDuration"), "");
    EXPECT_EQ(Get("videoWidth"), "0");
    ASSERT_TRUE(WaitFor([&] { return !Get("videoDuration").empty(); }, 10000));
    EXPECT_NEAR(std::atof(Get("videoDuration").c_str()), 2.0, 0.15);
    RunFrames(3);
    EXPECT_EQ(PositionSeconds(Get("Position")).second, 2);
    EXPECT_TRUE(ArgsOf("onMetaInfo").empty());
    EXPECT_TRUE(ArgsOf("onDuration").empty());
}

// A file that cannot be played (missing, or an FLV file with nothing the
// engine can decode) after one that played: nothing is open any more, so
// the time, the seek bar and the button go back to their empty looks, and
// the host is told why.
TEST_F(PlaybackTest, AFileThatCannotBePlayedResetsTheTimeTheBarAndTheButton)
{
    testsupport::TempDir dir;
    const std::string undecodable = dir.File("undecodable.flv");
    testsupport::FlvWriter w;
    for (std::uint32_t ms = 0; ms < 4000; ms += 40)
        w.Video(ms, 0x1F, testsupport::FlvWriter::Bytes(200, 0x55)); // codec id 15: none
    w.WriteFile(undecodable);

    const std::pair<std::string, std::string> cases[] = {
        {"/nonexistent/folder/missing.flv", "it could not be read"},
        {undecodable, "it holds no picture or sound that can be decoded"},
    };
    for (const auto& [file, reason] : cases) {
        OpenAndWaitForPicture(Media("long"));
        WaitFor([&] { return Get("PlayingPosition") != "0"; }, 5000);
        PausePlay();
        ASSERT_EQ(Item("PlayBut")->property("symbol").toString(), "play");
        PausePlay();
        ClearCommands();
        OpenFLV(file);
        ASSERT_TRUE(WaitForCommand("PlayFailed", 5000)) << file << Dump();
        RunFrames(3);
        EXPECT_EQ(ArgsOf("PlayFailed"), std::vector<std::string>{reason}) << file;
        for (const std::string& code : ArgsOf("onStatus"))
            EXPECT_EQ(code.find("Start"), std::string::npos) << code;
        EXPECT_EQ(Get("PlayingState"), "-1") << file;
        EXPECT_EQ(Get("PlayingPosition"), "0") << file;
        EXPECT_EQ(Item("ptBar")->width(), 0) << file;
        EXPECT_FALSE(Item("DragDot")->isVisible()) << file;
        EXPECT_EQ(Item("PositionField")->property("text").toString(), "No Video") << file;
        EXPECT_EQ(Item("PlayBut")->property("symbol").toString(), "play") << file;
        EXPECT_EQ(Item("CapTextField")->property("text").toString(), "Tavrin ZAZ Uzeraz") << file;
        EXPECT_EQ(StateOf("MsgBox"), "welcome") << file;
        EXPECT_TRUE(ArgsOf("onDimension").empty()) << file;
    }
}

// The mean brightness of the picture around a point of the video box, given
// as shares of its size (the middle by default).
int VideoBrightness(QWidget* view, QQuickItem* video, double fx = 0.5, double fy = 0.5)
{
    const QImage image = view->grab().toImage();
    const QPointF c = video->mapToScene(QPointF(video->width() * fx, video->height() * fy));
    long sum = 0;
    int n = 0;
    for (int dy = -20; dy <= 20; dy += 4)
        for (int dx = -20; dx <= 20; dx += 4, ++n)
            sum += qGray(image.pixel(int(c.x()) + dx, int(c.y()) + dy));
    return int(sum / n);
}

TEST_F(PlaybackTest, AFileWithoutPicturesShowsTheAudioViewAtTheMoviesOwnSize)
{
    Resize(650, 546);
    OpenAndWaitForPicture(Media("320x240"));
    RunFrames(10);
    QQuickItem* video = Item("tvvideo");
    QQuickItem* audio = Item("AudioView");
    ASSERT_NE(video, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->isVisible());
    ASSERT_GT(VideoBrightness(m_control->widget(), video, 0.5, 0.12), 40); // the test pattern
    ClearCommands();
    OpenFLV(Media("audio"));
    ASSERT_TRUE(WaitFor([&] { return Get("PlayingState") == "1"; }, 10000));
    // The window goes back to the movie's own size, with no zoom to show.
    ASSERT_TRUE(WaitForCommand("SetZoom", 5000)) << Dump();
    EXPECT_EQ(ArgsOf("SetZoom"), std::vector<std::string>{"330x306"}) << Dump();
    EXPECT_TRUE(ArgsOf("onDimension").empty()) << Dump();
    Resize(330, 306);
    RunFrames(10);
    EXPECT_TRUE(audio->isVisible());
    EXPECT_EQ(Get("ZoomRate"), "");
    EXPECT_FALSE(Item("ZoomBar")->isVisible());
    // Not the last picture: dark where the view draws nothing.
    EXPECT_LT(VideoBrightness(m_control->widget(), video, 0.5, 0.12), 10);
    const std::string name = Item("AudioName")->property("text").toString().toStdString();
    EXPECT_EQ(name, Media("audio").substr(Media("audio").rfind('/') + 1));
    const std::string about = Item("AudioDescription")->property("text").toString().toStdString();
    EXPECT_NE(about.find("MP3"), std::string::npos) << about;
    EXPECT_NE(about.find("kHz"), std::string::npos) << about;
    // A file with pictures again: the view goes.
    OpenAndWaitForPicture(Media("320x240"));
    EXPECT_FALSE(audio->isVisible());
}

// The peaks AudioLevels shows, a channel each.
std::vector<int> Peaks(const std::string& text)
{
    std::vector<int> peaks;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        peaks.push_back(std::stoi(part));
    return peaks;
}

TEST_F(PlaybackTest, TheLevelMeterOfSoundAloneMovesWithTheSoundAndRestsInSilence)
{
    Resize(330, 306);
    struct Case
    {
        const char* media;
        std::vector<bool> loud; // a channel each
    };
    const Case cases[] = {{"audio", {true}}, {"silence", {false}}, {"left", {true, false}}};
    for (const Case& c : cases) {
        OpenFLV(Media(c.media));
        ASSERT_TRUE(WaitFor([&] { return Get("PlayingState") == "1"; }, 10000)) << c.media;
        // A second of sound heard: long enough for a tone to show.
        ASSERT_TRUE(WaitFor([&] { return Object("ns")->property("time").toDouble() > 1; }, 10000))
            << c.media;
        ASSERT_TRUE(
            WaitFor([&] { return Peaks(Get("AudioLevels")).size() == c.loud.size(); }, 5000))
            << c.media << ": " << Get("AudioLevels");
        RunFrames(3);
        const std::vector<int> peaks = Peaks(Get("AudioLevels"));
        ASSERT_EQ(peaks.size(), c.loud.size()) << c.media;
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            // ffmpeg's tone peaks at an eighth of full scale, -18 dB.
            if (c.loud[i])
                EXPECT_NEAR(peaks[i], -18, 2) << c.media << " channel " << i;
            else
                EXPECT_LT(peaks[i], -60) << c.media << " channel " << i;
            const std::string n = std::to_string(i);
            const double bar = Item(("LevelBar" + n).c_str())->width();
            const double track = Item(("LevelTrack" + n).c_str())->width();
            if (c.loud[i]) {
                EXPECT_GT(bar, track * 0.4) << c.media << " channel " << i;
                EXPECT_LT(bar, track * 0.8) << c.media << " channel " << i;
            } else {
                EXPECT_EQ(bar, 0) << c.media << " channel " << i;
            }
        }
        QDir().mkpath(SCREENSHOT_DIR);
        m_control->widget()->grab().toImage().save(QString(SCREENSHOT_DIR) + "/player-levels-" +
                                                   c.media + ".png");
    }
    // Paused, the meter falls to nothing rather than hold the last level.
    OpenFLV(Media("audio"));
    ASSERT_TRUE(WaitFor([&] { return !Get("AudioLevels").empty(); }, 10000));
    PausePlay();
    ASSERT_TRUE(WaitFor([&] { return Get("AudioLevels").empty(); }, 3000)) << Get("AudioLevels");
    EXPECT_EQ(Item("LevelBar0")->width(), 0);
    // A file with pictures measures nothing.
    OpenAndWaitForPicture(Media("320x240"));
    RunFrames(10);
    EXPECT_EQ(Get("AudioLevels"), "");
    EXPECT_FALSE(Object("ns")->property("measureLevels").toBool());
    EXPECT_TRUE(Object("ns")->property("audioLevels").toList().isEmpty());
}

TEST_F(PlaybackTest, ANewFileClearsTheMessageOfTheOneBefore)
{
    OpenAndWaitForPicture(Media("long"));
    Call("<invoke name=\"ResumeAt\"><arguments><number>4000</number></arguments></invoke>");
    QQuickItem* osd = Item("OsdMessage");
    ASSERT_TRUE(WaitFor([&] { return osd->isVisible(); }));
    ASSERT_EQ(Item("OsdText")->property("text").toString().toStdString(), "Resumed at 00:04");
    // Within the second the message holds.
    OpenFLV(Media("320x240"));
    EXPECT_FALSE(osd->isVisible());
    ASSERT_TRUE(WaitFor([&] { return Get("PlayingState") == "1"; }, 10000));
    RunFrames(5);
    EXPECT_FALSE(osd->isVisible());
}

TEST_F(PlaybackTest, ADoubleClickOnThePictureAsksForFullScreen)
{
    const QPointF centre = CentreOf("tvvideo");
    auto doubleClick = [&] {
        ClearCommands();
        Click(centre);
        QMouseEvent twice(QEvent::MouseButtonDblClick, centre,
                          m_control->widget()->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_control->widget(), &twice);
        MouseRelease(centre);
        RunFrames(2);
    };
    doubleClick();
    EXPECT_TRUE(ArgsOf("FullScreen").empty()) << "no file open yet";
    OpenAndWaitForPicture(Media("320x240"));
    doubleClick();
    EXPECT_EQ(ArgsOf("FullScreen").size(), 1u);
}

TEST_F(PlaybackTest, TheCaptionTakesTheFileName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\videos\\clip.flv", "clip.flv"},
        {"/home/user/My Videos/holiday.flv", "holiday.flv"},
        {"bare.flv", "bare.flv"},
        {"D:\\mixed/dir\\last piece.flv", "last piece.flv"},
        {"rel/a\\b.flv", "b.flv"},
        {"Tom & Jerry <1>.flv", "Tom & Jerry <1>.flv"},
    };
    for (auto [path, name] : cases) {
        OpenFLV(path);
        std::string caption = std::string("Tavrin ZAZ Uzeraz - ") + name;
        EXPECT_EQ(Get("videoName"), caption) << path;
        EXPECT_EQ(Object("CapTextField")->property("text").toString().toStdString(), caption);
    }
}

} // namespace
} // namespace playertest
