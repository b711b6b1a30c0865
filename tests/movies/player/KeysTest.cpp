// What the movie does for the keys of other players: seeking to a share of
// the file, frame steps, speed, screenshots, the measured length, resuming,
// the display size; and the on-screen message that says what it did.
#include "PlayerMedia.h"
#include "PlayerMovie.h"

#include "flv/facts/FlvInfo.h"
#include "host/MovieRequest.h"
#include "res/ResourceIds.h"
#include "support/FfmpegFixture.h"

#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <fstream>
#include <functional>

namespace playertest {
namespace {

class KeysTest : public PlayerMovie
{
protected:
    double StreamTime() { return Object("ns")->property("time").toDouble(); }
    double Speed() { return Object("ns")->property("speed").toDouble(); }
    std::string Osd() { return Item("OsdText")->property("text").toString().toStdString(); }
    // Waits until the stream's time is near t (seconds).
    bool TimeNear(double t, double within = 0.15)
    {
        return WaitFor([&] { return std::abs(StreamTime() - t) <= within; }, 5000);
    }
    // Opens the file paused at its start, its time settled.
    void OpenPaused(const std::string& file)
    {
        OpenAndWaitForPicture(file);
        PausePlay();
        RunFrames(3);
        Call(BuildNumberRequest(res::kReqSeekToPercent, 0));
        ASSERT_TRUE(TimeNear(0, 0.01)) << StreamTime();
    }
};

TEST_F(KeysTest, DigitsGoToTheirShareOfTheFileAndSaySo)
{
    OpenPaused(Media("long")); // 20 s
    const std::pair<int, const char*> cases[] = {
        {50, "00:10 / 00:20"}, {90, "00:18 / 00:20"}, {10, "00:02 / 00:20"}, {0, "00:00 / 00:20"}};
    for (const auto& [percent, text] : cases) {
        Call(BuildNumberRequest(res::kReqSeekToPercent, percent));
        EXPECT_EQ(Osd(), text);
        EXPECT_EQ(StateOf("OsdMessage"), "shown");
        EXPECT_TRUE(TimeNear(20.0 * percent / 100, 0.11)) << percent << ": " << StreamTime();
    }
    // The minute jumps stop at the ends.
    Call(BuildNumberRequest(res::kReqMovieSeeking, 60));
    EXPECT_EQ(Osd(), "00:20 / 00:20");
    Call(BuildNumberRequest(res::kReqMovieSeeking, -60));
    EXPECT_EQ(Osd(), "00:00 / 00:20");
}

TEST_F(KeysTest, FrameStepsPauseAndMoveOneFrame)
{
    OpenAndWaitForPicture(Media("30s")); // 10 frames a second, no sound to keep the time
    ASSERT_EQ(Get("PlayingState"), "1");
    Call(BuildNumberRequest(res::kReqStepFrame, 1));
    EXPECT_EQ(Get("PlayingState"), "2") << "a step pauses";
    EXPECT_EQ(Osd(), "Next frame");
    RunFrames(10);
    Call(BuildNumberRequest(res::kReqSeekToPercent, 50));
    ASSERT_TRUE(TimeNear(15, 0.01)) << StreamTime();
    for (int i = 1; i <= 3; ++i) {
        Call(BuildNumberRequest(res::kReqStepFrame, 1));
        EXPECT_TRUE(TimeNear(15 + 0.1 * i, 0.01)) << i << ": " << StreamTime();
    }
    Call(BuildNumberRequest(res::kReqStepFrame, -1));
    EXPECT_EQ(Osd(), "Previous frame");
    EXPECT_TRUE(TimeNear(15.2, 0.01)) << StreamTime();
    EXPECT_EQ(Get("PlayingState"), "2");
}

TEST_F(KeysTest, SpeedStepsFromAQuarterToFourAndBack)
{
    OpenAndWaitForPicture(Media("long"));
    const std::pair<const char*, double> steps[] = {
        {"+", 1.25}, {"+", 1.5}, {"+", 1.75}, {"+", 2},   {"+", 2.5},  {"+", 3},    {"+", 4},
        {"+", 4},    {"1", 1},   {"-", 0.75}, {"-", 0.5}, {"-", 0.25}, {"-", 0.25}, {"1", 1}};
    for (const auto& [step, speed] : steps) {
        EXPECT_DOUBLE_EQ(ValueAnswerAsDouble(Call(BuildTextRequest(res::kReqChangeSpeed, step))),
                         speed)
            << step;
        EXPECT_DOUBLE_EQ(Speed(), speed) << step;
    }
    Call(BuildTextRequest(res::kReqChangeSpeed, "+"));
    EXPECT_EQ(Osd(), "Speed 1.25\u00d7");
    // At twice the speed, a second of the clock plays two of the file.
    Call(BuildTextRequest(res::kReqChangeSpeed, "+"));
    Call(BuildTextRequest(res::kReqChangeSpeed, "+"));
    Call(BuildTextRequest(res::kReqChangeSpeed, "+"));
    ASSERT_DOUBLE_EQ(Speed(), 2);
    RunFrames(5);
    const double from = StreamTime();
    RunFrames(30);
    const double played = StreamTime() - from;
    EXPECT_GT(played, 1.5) << played;
}

TEST_F(KeysTest, AScreenshotIsThePictureAtItsOwnSize)
{
    testsupport::TempDir dir;
    OpenPaused(Media("320x240"));
    const std::string path = dir.File("shot 00-00-00.000.png");
    Call(BuildTextRequest(res::kReqSaveScreenshot, path));
    // Where it went: the name and the folder.
    ASSERT_TRUE(WaitFor(
        [&] { return Osd() == "Screenshot saved: shot 00-00-00.000.png in " + dir.path(); }, 5000))
        << Osd();
    const QImage shot(QString::fromStdString(path));
    EXPECT_EQ(shot.size(), QSize(320, 240));
    // A folder that cannot take it says so.
    Call(BuildTextRequest(res::kReqSaveScreenshot, "/proc/no/shot.png"));
    EXPECT_TRUE(WaitFor([&] { return Osd() == "Screenshot failed"; }, 5000)) << Osd();
}

TEST_F(KeysTest, TheLengthIsWhatTheFileHoldsWhenItsMetadataSaysOtherwise)
{
    // The first half of a 30 s file: its metadata still says 30.
    testsupport::TempDir dir;
    const std::string cut = dir.File("cut.flv");
    {
        const std::string bytes = testsupport::ReadFileBytes(Media("30s"));
        std::ofstream(cut, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
    }
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(cut), 1);
    ASSERT_GT(info.durationMs, 13'000);
    ASSERT_LT(info.durationMs, 17'000);
    struct Case
    {
        std::string file;
        std::int64_t measuredMs;
        double expected;
    };
    const Case cases[] = {
        {cut, info.durationMs, info.durationMs / 1000.0},
        // Within a second of the metadata, the metadata stands.
        {Media("30s"), 29'900, 30},
    };
    for (const Case& c : cases) {
        OpenFLV(c.file);
        Call(BuildNumberRequest(res::kReqSetMeasuredDuration, int(c.measuredMs)));
        ASSERT_TRUE(WaitForCommand("onDimension", 5000)) << Dump();
        RunFrames(2);
        EXPECT_NEAR(std::atof(Get("videoDuration").c_str()), c.expected, 0.001) << c.file;
        // The end of the bar is the end of what there is.
        Call(BuildNumberRequest(res::kReqSeekToPercent, 90));
        EXPECT_TRUE(TimeNear(c.expected * 0.9, 0.2)) << c.file << ": " << StreamTime();
        ClearCommands();
    }
}

TEST_F(KeysTest, AKeptPositionIsResumedOnceTheFileStartsAndSaid)
{
    EXPECT_EQ(ReadValueAnswer(Call(BuildRequest(res::kReqGetPosition))), -1) << "nothing open";
    OpenFLV(Media("long"));
    Call(BuildNumberRequest(res::kReqResumeAt, 12'000));
    ASSERT_TRUE(WaitForCommand("onDimension", 5000));
    EXPECT_EQ(Osd(), "Resumed at 00:12");
    EXPECT_TRUE(TimeNear(12, 0.3)) << StreamTime();
    const int position = ReadValueAnswer(Call(BuildRequest(res::kReqGetPosition)));
    EXPECT_NEAR(position, StreamTime() * 1000, 150);
}

TEST_F(KeysTest, ThePictureTakesItsDisplaySize)
{
    OpenAndWaitForPicture(Media("sar"));
    // The host reads the decoded size; the zoom and the aspect use the shown one.
    EXPECT_EQ(Get("videoWidth"), "720");
    EXPECT_EQ(Get("videoHeight"), "576");
    std::string zoom;
    ASSERT_TRUE(WaitForCommand("SetZoom", 2000, &zoom));
    EXPECT_EQ(zoom, "778x642");
    Resize(778, 642);
    ResetLayout();
    EXPECT_EQ(Item("tvvideo")->width(), 768);
    EXPECT_EQ(Item("tvvideo")->height(), 576);
    EXPECT_EQ(Get("ZoomRate"), "100%");
}

TEST_F(KeysTest, TheMessageHoldsForASecondThenFades)
{
    VolumeChanging("-");
    EXPECT_EQ(Osd(), "Volume 90%");
    EXPECT_TRUE(Item("OsdMessage")->isVisible());
    RunFrames(25);
    EXPECT_EQ(StateOf("OsdMessage"), "shown");
    RunFrames(8);
    EXPECT_EQ(StateOf("OsdMessage"), "fading");
    RunFrames(12);
    EXPECT_EQ(StateOf("OsdMessage"), "hidden");
    EXPECT_FALSE(Item("OsdMessage")->isVisible());
    // What the host asks without a key says nothing.
    VolumeChanging("=");
    VolumeChanging(40);
    EXPECT_EQ(StateOf("OsdMessage"), "hidden");
    Mute();
    EXPECT_EQ(Osd(), "Muted");
    VolumeChanging("+");
    EXPECT_EQ(Osd(), "Volume 50% (muted)");
    Mute();
    EXPECT_EQ(Osd(), "Sound on");
    Call(BuildTextRequest(res::kReqShowMessage, "No next file in the folder"));
    EXPECT_EQ(Osd(), "No next file in the folder");
}

TEST_F(KeysTest, TheMessageSitsTopRightInAWindowAndInFullScreen)
{
    OpenAndWaitForPicture(Media("320x240"));
    Resize(330, 306);
    ResetLayout();
    PausePlay();
    EXPECT_EQ(Osd(), "Paused");
    QQuickItem* osd = Item("OsdMessage");
    EXPECT_EQ(osd->x() + osd->width(), 315);
    EXPECT_EQ(osd->y(), 37);
    Set("isFullScreen", "1");
    Resize(1280, 720);
    ResetLayout();
    PausePlay();
    EXPECT_EQ(Osd(), "Playing");
    EXPECT_EQ(osd->x() + osd->width(), 1260);
    EXPECT_EQ(osd->y(), 20);
}

TEST_F(KeysTest, ThePausePanelIsBackAfterLeavingFullScreenWhilePaused)
{
    OpenAndWaitForPicture(Media("long"));
    PausePlay();
    ASSERT_EQ(StateOf("MsgBox"), "pause");
    Set("isFullScreen", "1");
    Resize(1280, 720);
    ResetLayout();
    EXPECT_EQ(StateOf("MsgBox"), "hint");
    RunFrames(45);
    EXPECT_EQ(StateOf("MsgBox"), "pause") << "the hint gives way to the panel";
    ResetLayout();
    Set("isFullScreen", "0");
    Resize(330, 306);
    ResetLayout();
    EXPECT_EQ(StateOf("MsgBox"), "pause") << "left before the hint ended";
    EXPECT_TRUE(Item("PausePanel")->isVisible());
}

TEST_F(KeysTest, TheSeekBarTellsTheTimeUnderThePointer)
{
    OpenAndWaitForPicture(Media("long"));
    Resize(330, 306);
    ResetLayout();
    QQuickItem* bar = Item("ProgressBar");
    EXPECT_FALSE(Item("HoverTime")->isVisible());
    for (const auto& [share, text] : {std::pair{0.5, "00:10"}, {0.25, "00:05"}, {1.0, "00:20"}}) {
        MouseMove(bar->mapToScene(QPointF(bar->width() * share - (share == 1.0 ? 0.5 : 0), 2)));
        RunFrames(1);
        EXPECT_TRUE(Item("HoverTime")->isVisible()) << share;
        EXPECT_EQ(Item("HoverTimeText")->property("text").toString().toStdString(), text) << share;
    }
    MouseMove({165, 100});
    RunFrames(1);
    EXPECT_FALSE(Item("HoverTime")->isVisible());
}

TEST_F(KeysTest, ButtonsHaveTooltipsAndTheSpeakerShowsSilence)
{
    OpenAndWaitForPicture(Media("320x240"));
    Resize(330, 306);
    ResetLayout();
    MouseMove(CentreOf("OpenBut"));
    ASSERT_TRUE(WaitFor(
        [&] {
            QQuickItem* tip = nullptr;
            for (QQuickItem* o : m_root->window()->contentItem()->childItems())
                if (o->objectName() == "Tip" && o->property("shown").toBool())
                    tip = o;
            return tip && tip->property("text").toString() == "Open (Ctrl+O)";
        },
        2000));
    EXPECT_EQ(Item("MuteBut")->property("icon").toString(), "sound");
    VolumeChanging(0);
    EXPECT_EQ(Item("MuteBut")->property("icon").toString(), "muted") << "silent at 0";
    VolumeChanging(50);
    EXPECT_EQ(Item("MuteBut")->property("icon").toString(), "sound");
    Mute();
    EXPECT_EQ(Item("MuteBut")->property("icon").toString(), "muted");
}

TEST_F(KeysTest, SpeedsAskedByNumberAreKeptWithinTheSteps)
{
    OpenAndWaitForPicture(Media("long"));
    const std::pair<const char*, double> asked[] = {{"1.5", 1.5},  {"1.1", 1.1}, {"0.25", 0.25},
                                                    {"0.1", 0.25}, {"4", 4},     {"9", 4},
                                                    {"abc", 4},    {"", 4},      {"1", 1}};
    for (const auto& [text, speed] : asked) {
        EXPECT_DOUBLE_EQ(ValueAnswerAsDouble(Call(BuildTextRequest(res::kReqChangeSpeed, text))),
                         speed)
            << text;
        EXPECT_DOUBLE_EQ(Speed(), speed) << text;
        EXPECT_DOUBLE_EQ(std::atof(Get("PlaybackSpeed").c_str()), speed) << text;
    }
}

TEST_F(KeysTest, SeekToGoesToATimeWithinTheFile)
{
    OpenPaused(Media("30s"));
    const std::pair<int, double> targets[] = {{12500, 12.5}, {-4000, 0}, {29000, 29}, {0, 0}};
    for (const auto& [ms, seconds] : targets) {
        Call(BuildNumberRequest(res::kReqSeekTo, ms));
        EXPECT_TRUE(TimeNear(seconds, 0.11)) << ms << ": " << StreamTime();
    }
    Call(BuildNumberRequest(res::kReqSeekTo, 999000));
    EXPECT_TRUE(TimeNear(30, 0.2)) << StreamTime();
    EXPECT_EQ(Get("PlayingState"), "2") << "a jump leaves a pause as it is";
}

// The desktop's controls name the next file as soon as it is asked for, and
// a client may ask for a time in it before its stream has started.
TEST_F(KeysTest, AJumpAskedWhileTheNextFileOpensIsWhereItStarts)
{
    OpenAndWaitForPicture(Media("long"));
    OpenFLV(Media("30s"));
    Call(BuildNumberRequest(res::kReqSeekTo, 12'000));
    ASSERT_TRUE(WaitForCommand("onDimension", 5000));
    EXPECT_TRUE(TimeNear(12, 0.3)) << StreamTime();
    EXPECT_EQ(Osd(), "00:12 / 00:30");
}

// The desktop's controls follow these without asking every moment.
TEST_F(KeysTest, EveryChangeOfStateVolumeMuteAndSpeedIsReported)
{
    OpenAndWaitForPicture(Media("long"));
    struct Change
    {
        std::function<void()> make;
        const char* variable;
        const char* value;
    };
    const Change changes[] = {
        {[&] { PausePlay(); }, "PlayingState", "2"},
        {[&] { PausePlay(); }, "PlayingState", "1"},
        {[&] { VolumeChanging(40); }, "SoundVolume", "40"},
        {[&] { VolumeChanging("+"); }, "SoundVolume", "50"},
        {[&] { Mute(); }, "isMuting", "true"},
        {[&] { Mute(); }, "isMuting", "false"},
        {[&] { Call(BuildTextRequest(res::kReqChangeSpeed, "+")); }, "PlaybackSpeed", "1.25"},
        {[&] { Call(BuildTextRequest(res::kReqChangeSpeed, "1")); }, "PlaybackSpeed", "1"},
    };
    for (const Change& change : changes) {
        ClearCommands();
        change.make();
        EXPECT_EQ(Get(change.variable), change.value) << change.variable;
        EXPECT_TRUE(WaitForCommand("onPlayback", 2000)) << change.variable << "\n" << Dump();
    }
    // Muted, the slider's volume stays what it was.
    Mute();
    EXPECT_EQ(Get("SoundVolume"), "50");
}

} // namespace
} // namespace playertest
