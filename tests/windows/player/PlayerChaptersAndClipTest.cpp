// Chapters and the clip in the player window, with the real control and
// movie: the cue points of a file reach the seek bar, the chapter keys and
// the Chapters sub-menu go to them; I and O set the clip and Save Clip...
// writes it as cut does, the packets read back by ffprobe.
#include "PlayerWindow.h"

#include "CopyWait.h"
#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/CommandIds.h"
#include "res/ResourceIds.h"
#include "support/CuePointFile.h"
#include "support/FfmpegFixture.h"
#include "support/Process.h"

#include <QFileInfo>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using playertest::MenuSnapshot;
using playertest::OpenAndWaitForPicture;
using playertest::RightClick;
using playertest::ShowPlayer;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

class PlayerChaptersAndClip : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir;
        // A key frame every second, so a cut starts where it is asked to.
        s_ready = testsupport::RunFfmpeg({"-f",
                                          "lavfi",
                                          "-i",
                                          "testsrc2=size=320x240:rate=25:duration=20",
                                          "-f",
                                          "lavfi",
                                          "-i",
                                          "sine=frequency=440:sample_rate=22050:duration=20",
                                          "-c:v",
                                          "libx264",
                                          "-preset",
                                          "ultrafast",
                                          "-g",
                                          "25",
                                          "-bf",
                                          "0",
                                          "-c:a",
                                          "aac",
                                          "-f",
                                          "flv",
                                          s_dir->File("plain.flv")})
                      .ok() &&
                  testsupport::WriteWithCuePoints(
                      s_dir->File("plain.flv"), s_dir->File("chapters.flv"),
                      {{3, "Opening"}, {8, "Middle & more"}, {14, "Credits"}});
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << "ffmpeg could not make the files";
        m_dialog = ShowPlayer();
        ASSERT_TRUE(m_dialog);
    }

    std::string File(const std::string& name) { return s_dir->File(name); }
    void Open(const std::string& name)
    {
        ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, File(name)));
    }
    int Position()
    {
        return ReadValueAnswer(m_dialog->flash().CallFunction(BuildRequest(res::kReqGetPosition)));
    }
    // Where a jump went; the movie plays on from there.
    bool WaitForPositionNear(int ms)
    {
        return WaitFor([&] { return std::abs(Position() - ms) < 400; }, 5000);
    }
    void PauseAt(int ms)
    {
        if (ReadLeadingInt(m_dialog->flash().GetVariable("PlayingState")) == 1)
            m_dialog->OnCommand(res::kCmdPause);
        m_dialog->OnCommand(res::kCmdSeekTo, std::to_string(ms));
        ASSERT_TRUE(WaitFor([&] { return std::abs(Position() - ms) < 60; }, 5000)) << Position();
    }
    QString Osd() { return ItemText(*m_dialog, QStringLiteral("OsdText")); }
    // A repeater's items are children of its item, not its objects.
    static void FindTicks(QQuickItem* in, QList<QQuickItem*>& ticks)
    {
        for (QQuickItem* item : in->childItems()) {
            if (item->objectName() == QStringLiteral("ChapterTick") && item->isVisible())
                ticks.append(item);
            FindTicks(item, ticks);
        }
    }
    QList<QQuickItem*> Ticks()
    {
        QList<QQuickItem*> ticks;
        FindTicks(MovieRoot(*m_dialog), ticks);
        return ticks;
    }

    static testsupport::TempDir* s_dir;
    static bool s_ready;
    std::unique_ptr<PlayerDialog> m_dialog;
    DialogAnswers m_answers;
};

testsupport::TempDir* PlayerChaptersAndClip::s_dir = nullptr;
bool PlayerChaptersAndClip::s_ready = false;

TEST_F(PlayerChaptersAndClip, TheCuePointsAreChaptersOnTheSeekBarAndTheKeysGoThere)
{
    Open("chapters.flv");
    const std::vector<Chapter> expected = {
        {3000, "Opening"}, {8000, "Middle & more"}, {14000, "Credits"}};
    EXPECT_EQ(m_dialog->chapters(), expected);
    // A tick a chapter, where its time is on the bar.
    ASSERT_TRUE(WaitFor([&] { return Ticks().size() == 3; })) << Ticks().size();
    auto* bar = qobject_cast<QQuickItem*>(MovieItem(*m_dialog, QStringLiteral("ProgressBar")));
    ASSERT_NE(bar, nullptr);
    std::vector<double> xs;
    for (QQuickItem* tick : Ticks())
        xs.push_back(tick->x() + tick->width() / 2);
    std::sort(xs.begin(), xs.end());
    const double duration = 20.0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(xs[i], bar->width() * expected[i].ms / 1000 / duration, 1.5) << i;

    PauseAt(0);
    m_dialog->OnCommand(res::kCmdNextChapter);
    EXPECT_TRUE(WaitForPositionNear(3000)) << Position();
    EXPECT_EQ(Osd(), QStringLiteral("Chapter 1 of 3: Opening"));
    m_dialog->OnCommand(res::kCmdNextChapter);
    EXPECT_TRUE(WaitForPositionNear(8000)) << Position();
    // Just into Middle: back goes on to Opening; well into it, to its start.
    m_dialog->OnCommand(res::kCmdPreviousChapter);
    EXPECT_TRUE(WaitForPositionNear(3000)) << Position();
    PauseAt(13500);
    m_dialog->OnCommand(res::kCmdPreviousChapter);
    EXPECT_TRUE(WaitForPositionNear(8000)) << Position();
    EXPECT_EQ(Osd(), QStringLiteral("Chapter 2 of 3: Middle & more"));
    // Past the last there is none to go to, and it says so.
    PauseAt(15000);
    m_dialog->OnCommand(res::kCmdNextChapter);
    EXPECT_EQ(Osd(), QStringLiteral("No chapter after this one"));
    EXPECT_NEAR(Position(), 15000, 60);

    // Go To's Chapters: the chapters with their times, the one that plays
    // ticked; an item goes there.
    MenuSnapshot menu = RightClick(*m_dialog);
    EXPECT_TRUE(menu.enabled["Chapters"]);
    EXPECT_TRUE(menu.enabled["Next Chapter"]);
    EXPECT_EQ(menu.shortcut["Next Chapter"], "Shift+N");
    EXPECT_EQ(menu.shortcut["Previous Chapter"], "Shift+P");
    EXPECT_FALSE(menu.checked["00:03  Opening"]);
    EXPECT_FALSE(menu.checked["00:08  Middle && more"]);
    EXPECT_TRUE(menu.checked["00:14  Credits"]);
    m_dialog->OnCommand(res::kCmdChapter + 1);
    EXPECT_TRUE(WaitForPositionNear(8000)) << Position();
    menu = RightClick(*m_dialog);
    EXPECT_TRUE(menu.checked["00:08  Middle && more"]);
    EXPECT_FALSE(menu.checked["00:14  Credits"]);

    // The hover time names the chapter under the pointer.
    auto* text = qobject_cast<QQuickItem*>(MovieItem(*m_dialog, QStringLiteral("HoverTimeText")));
    ASSERT_NE(text, nullptr);
    const QPointF over = bar->mapToScene(QPointF(bar->width() * 10 / duration, bar->height() / 2));
    QTest::mouseMove(m_dialog->flash().widget(), over.toPoint());
    EXPECT_TRUE(WaitFor([&] {
        return text->property("text").toString() == QStringLiteral("00:10  Middle & more");
    })) << text->property("text").toString().toStdString();

    // The next file has none of them.
    Open("plain.flv");
    EXPECT_TRUE(m_dialog->chapters().empty());
    EXPECT_TRUE(WaitFor([&] { return Ticks().isEmpty(); }));
    EXPECT_TRUE(m_dialog->IsCommandDisabled(res::kCmdNextChapter));
    m_dialog->OnCommand(res::kCmdNextChapter);
    EXPECT_EQ(Osd(), QStringLiteral("No chapters in this file"));
    menu = RightClick(*m_dialog);
    EXPECT_FALSE(menu.enabled["Chapters"]);
    EXPECT_FALSE(menu.enabled["Previous Chapter"]);
    EXPECT_EQ(menu.toolTip["Previous Chapter"], "No chapters in this file");
}

TEST_F(PlayerChaptersAndClip, IAndOSetTheClipAndSaveClipWritesItAsCutDoes)
{
    Open("chapters.flv");
    EXPECT_TRUE(m_dialog->IsCommandDisabled(res::kCmdSaveClip));
    MenuSnapshot menu = RightClick(*m_dialog);
    EXPECT_TRUE(menu.enabled["Loop and Clip"]);
    EXPECT_FALSE(menu.enabled["Save Clip..."]);
    EXPECT_EQ(menu.toolTip["Save Clip..."], "No clip: set its start with I and its end with O");
    EXPECT_EQ(menu.shortcut["Save Clip..."], "E");

    auto* span = qobject_cast<QQuickItem*>(MovieItem(*m_dialog, QStringLiteral("ClipSpan")));
    auto* bar = qobject_cast<QQuickItem*>(MovieItem(*m_dialog, QStringLiteral("ProgressBar")));
    ASSERT_NE(span, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(span->isVisible());
    // O before I: the clip runs from the start; an I past the end drops the end.
    PauseAt(6000);
    m_dialog->OnCommand(res::kCmdClipEnd);
    EXPECT_EQ(Osd(), QStringLiteral("Clip from the start to 00:06"));
    EXPECT_TRUE(WaitFor([&] { return span->isVisible(); }));
    EXPECT_NEAR(span->x(), 0, 1);
    EXPECT_NEAR(span->width(), bar->width() * 6 / 20, 2);
    PauseAt(9000);
    m_dialog->OnCommand(res::kCmdClipStart);
    EXPECT_EQ(m_dialog->clip().endMs(), contract::kClipUnset);
    EXPECT_EQ(Osd(), QStringLiteral("Clip from 00:09 to the end"));
    // Then the span the save takes: 2.1 s to 6 s (ffmpeg's pictures start at
    // 46 ms, so a key frame stands at 2.046 s).
    PauseAt(2100);
    m_dialog->OnCommand(res::kCmdClipStart);
    PauseAt(6000);
    m_dialog->OnCommand(res::kCmdClipEnd);
    EXPECT_EQ(Osd(), QStringLiteral("Clip 00:02 - 00:06"));
    EXPECT_NEAR(m_dialog->clip().startMs(), 2100, 60);
    EXPECT_NEAR(m_dialog->clip().endMs(), 6000, 60);
    EXPECT_TRUE(WaitFor([&] { return std::abs(span->x() - bar->width() * 2.1 / 20) < 2; }));
    EXPECT_NEAR(span->width(), bar->width() * 3.9 / 20, 2);
    EXPECT_FALSE(m_dialog->IsCommandDisabled(res::kCmdSaveClip));

    const std::string out = File("clip.mkv");
    m_answers.files.push_back(Q(out));
    m_dialog->OnCommand(res::kCmdSaveClip);
    ASSERT_TRUE(WaitForCopies(*m_dialog));
    EXPECT_EQ(m_answers.proposedName, QStringLiteral("clip_00m02s-00m06s.flv"));
    EXPECT_EQ(QFileInfo(m_answers.proposedDirectory).canonicalFilePath(),
              QFileInfo(Q(s_dir->path())).canonicalFilePath());
    EXPECT_EQ(m_answers.nameFilters,
              (QStringList{QStringLiteral("FLV Files(*.flv)"), QStringLiteral("MP4 Files(*.mp4)"),
                           QStringLiteral("MKV Files(*.mkv)")}));
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Information);
    EXPECT_TRUE(m_answers.messages[0].text.startsWith(
        Q("The clip of " + File("chapters.flv") + " was saved as " + out + ".")))
        << m_answers.messages[0].text.toStdString();
    // The pictures from the key frame at 2.046 s to before 6 s: 99 of them;
    // the chapter inside goes with them, moved.
    const testsupport::ProcessResult frames =
        testsupport::RunProcess({"ffprobe", "-v", "error", "-select_streams", "v", "-count_packets",
                                 "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", out});
    EXPECT_EQ(frames.out, "99\n") << frames.err;
    const testsupport::ProcessResult chapters =
        testsupport::RunProcess({"ffprobe", "-v", "error", "-show_entries",
                                 "chapter=start_time:chapter_tags=title", "-of", "csv=p=0", out});
    EXPECT_EQ(chapters.out, "0.954000,Opening\n") << chapters.err;

    // Cleared, nothing is to be saved; a file opened starts with no clip.
    m_dialog->OnCommand(res::kCmdClearClip);
    EXPECT_EQ(Osd(), QStringLiteral("Clip cleared"));
    EXPECT_TRUE(WaitFor([&] { return !span->isVisible(); }));
    EXPECT_TRUE(m_dialog->IsCommandDisabled(res::kCmdSaveClip));
    m_dialog->OnCommand(res::kCmdClipStart);
    EXPECT_FALSE(m_dialog->IsCommandDisabled(res::kCmdSaveClip));
    Open("plain.flv");
    EXPECT_TRUE(m_dialog->IsCommandDisabled(res::kCmdSaveClip));
    EXPECT_TRUE(WaitFor([&] { return !span->isVisible(); }));
}

} // namespace
