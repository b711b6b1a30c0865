// The player window and the files around it: what it says about files it
// cannot open or play, kept positions from one open to the next, the
// folder's next and previous files, recent files, and screenshots.
#include "PlayerWindow.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/CommandIds.h"
#include "res/ResourceIds.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"
#include "support/ScopedEnv.h"
#include "support/qt/QtTestSupport.h"
#include "windows/player/PlayerProfile.h"
#include "windows/player/RecentFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using playertest::OpenAndWaitForPicture;
using playertest::ShowPlayer;

namespace {

class PlayerFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir;
        // Long enough to be worth resuming; small and slow to decode fast.
        s_long = s_dir->File("long.flv");
        s_ready =
            testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:rate=5:duration=80",
                                    "-c:v", "flv1", "-f", "flv", s_long})
                .ok();
    }
    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_ready);
        playertest::Profile().clear();
        QFile::remove(PositionsFilePath());
        m_dialog = ShowPlayer();
        ASSERT_TRUE(m_dialog);
    }

    int Position()
    {
        return ReadValueAnswer(m_dialog->flash().CallFunction(BuildRequest(res::kReqGetPosition)));
    }
    // Seeks the open file to about `seconds` and waits until it is there.
    bool PlayingAt(int seconds)
    {
        const int from = std::max(Position(), 0) / 1000;
        m_dialog->flash().CallFunction(BuildNumberRequest(res::kReqMovieSeeking, seconds - from));
        return WaitFor([&] { return std::abs(Position() - seconds * 1000) < 1500; });
    }
    std::string Caption() { return m_dialog->flash().GetVariable("videoName"); }

    static testsupport::TempDir* s_dir;
    static std::string s_long;
    static bool s_ready;
    DialogAnswers m_answers;
    std::unique_ptr<PlayerDialog> m_dialog;
};

testsupport::TempDir* PlayerFiles::s_dir = nullptr;
std::string PlayerFiles::s_long;
bool PlayerFiles::s_ready = false;

TEST_F(PlayerFiles, AFileThatCannotBeOpenedIsNamedWithTheReason)
{
    testsupport::TempDir dir;
    const std::string empty = dir.File("empty.flv");
    std::ofstream(empty).close();
    const std::string shortFile = dir.File("short.flv");
    std::ofstream(shortFile) << "FLV\x01";
    const std::string text = dir.File("notes.flv");
    std::ofstream(text) << "not a video at all, only words\n";
    const std::string mp4 = dir.File("movie.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=64x48:duration=1",
                                        "-c:v", "mpeg4", "-f", "mp4", mp4})
                    .ok());
    const std::string version2 = dir.File("v2.flv");
    testsupport::FlvWriter(testsupport::FlvWriter::Empty{})
        .Header(2)
        .Audio(0, 0x2F, {1})
        .WriteFile(version2);
    const std::string folder = dir.File("folder.flv");
    QDir().mkpath(QString::fromStdString(folder));
    const std::pair<std::string, std::string> cases[] = {
        {dir.File("missing.flv"), "there is no such file."},
        {folder, "it is a folder, not a file."},
        {empty, "the file is empty."},
        {shortFile, "it is too short to be an FLV file."},
        {text, "it is not an FLV file."},
        {mp4, "it is not an FLV file."},
        {version2, "it is an FLV file of version 2, and only version 1 can be played."},
    };
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_long));
    for (const auto& [file, reason] : cases) {
        m_answers.messages.clear();
        EXPECT_EQ(m_dialog->OpenFile(file), 0) << file;
        ASSERT_TRUE(WaitFor([&] { return !m_answers.messages.empty(); })) << file;
        EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Warning);
        EXPECT_EQ(m_answers.messages[0].text.toStdString(),
                  "\"" + file + "\" cannot be opened: " + reason);
        // What was playing goes on.
        EXPECT_EQ(m_dialog->filePath(), s_long);
        EXPECT_EQ(m_dialog->flash().GetVariable("PlayingState"), "1");
    }
    // A drop says why only when none of its files would do, and then of the first.
    m_answers.messages.clear();
    m_dialog->OnDropFiles({QUrl::fromLocalFile(QString::fromStdString(text)),
                           QUrl::fromLocalFile(QString::fromStdString(empty))});
    ASSERT_TRUE(WaitFor([&] { return !m_answers.messages.empty(); }));
    EXPECT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].text.toStdString(),
              "\"" + text + "\" cannot be opened: it is not an FLV file.");
    m_answers.messages.clear();
    m_dialog->OnDropFiles({QUrl::fromLocalFile(QString::fromStdString(text)),
                           QUrl::fromLocalFile(QString::fromStdString(s_long))});
    Settle(200);
    EXPECT_TRUE(m_answers.messages.empty());
}

TEST_F(PlayerFiles, AFileThatCannotBePlayedIsReportedAndNothingStaysOpen)
{
    testsupport::TempDir dir;
    const std::string undecodable = dir.File("undecodable.flv");
    testsupport::FlvWriter w;
    for (std::uint32_t ms = 0; ms < 4000; ms += 40)
        w.Video(ms, 0x1F, testsupport::FlvWriter::Bytes(100, 0x55));
    w.WriteFile(undecodable);
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_long));
    EXPECT_EQ(m_dialog->OpenFile(undecodable), 1) << "the scanner lets it through";
    ASSERT_TRUE(WaitFor([&] { return !m_answers.messages.empty(); }));
    EXPECT_EQ(m_answers.messages[0].text.toStdString(),
              "\"" + undecodable +
                  "\" cannot be played: it holds no picture or sound that can be decoded.");
    EXPECT_EQ(m_dialog->flash().GetVariable("PlayingState"), "-1");
    EXPECT_TRUE(m_dialog->IsCommandDisabled(res::kCmdInformation));
}

TEST_F(PlayerFiles, APositionIsKeptUntilTheFileIsOpenedAgain)
{
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_long));
    ASSERT_TRUE(PlayingAt(42));
    // Another file, then the first again: it goes on where it was.
    const std::string other = s_dir->File("other.flv");
    QFile::remove(QString::fromStdString(other));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(s_long), QString::fromStdString(other)));
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, other));
    EXPECT_LT(Position(), 5000) << "the other file starts at its start";
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_long));
    EXPECT_TRUE(WaitFor([&] { return std::abs(Position() - 42000) < 1500; })) << Position();
    EXPECT_EQ(m_dialog->flash().GetVariable("PlayingState"), "1");

    // Kept across windows (and runs): the list is written when a window closes.
    ASSERT_TRUE(PlayingAt(30));
    m_dialog->close();
    m_dialog = ShowPlayer(s_long);
    ASSERT_TRUE(m_dialog);
    EXPECT_TRUE(WaitFor([&] { return std::abs(Position() - 30000) < 1500; })) << Position();

    // Home goes back to the start, and a position there is no position.
    m_dialog->OnCommand(res::kCmdGoToStart);
    EXPECT_TRUE(WaitFor([&] { return Position() >= 0 && Position() < 1000; }));
    m_dialog->close();
    EXPECT_EQ(LoadPositions(PositionsFilePath()).size(), 0u);

    // Turned off, nothing is kept or resumed.
    m_dialog = ShowPlayer(s_long);
    ASSERT_TRUE(WaitFor([&] { return m_dialog->flvInfo().width > 0 && Position() >= 0; }));
    ASSERT_TRUE(PlayingAt(30));
    m_dialog->OnCommand(res::kCmdRememberPositions);
    EXPECT_FALSE(m_dialog->remembersPositions());
    m_dialog->close();
    EXPECT_EQ(LoadPositions(PositionsFilePath()).size(), 0u);
    EXPECT_FALSE(LoadRememberPositions());
}

// A file closed where there is nothing to resume changes no kept position,
// so the list is not written at all.
TEST_F(PlayerFiles, ClosingAtTheStartWritesNothing)
{
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_long));
    m_dialog->close();
    EXPECT_FALSE(QFile::exists(PositionsFilePath()));
}

TEST_F(PlayerFiles, AFilePlayedToItsEndIsForgotten)
{
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_long));
    ASSERT_TRUE(PlayingAt(40));
    m_dialog->OpenFile(s_long); // kept at 40
    ASSERT_TRUE(WaitFor([&] { return LoadPositions(PositionsFilePath()).size() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return std::abs(Position() - 40000) < 1500; }));
    // Near the end, at four times the speed; the stream's end takes it back
    // to its start, paused.
    for (int i = 0; i < 7; ++i)
        m_dialog->OnCommand(res::kCmdFaster);
    m_dialog->flash().CallFunction(BuildNumberRequest(res::kReqSeekToPercent, 90));
    ASSERT_TRUE(
        WaitFor([&] { return m_dialog->flash().GetVariable("PlayingState") == "2"; }, 15000));
    EXPECT_TRUE(WaitFor([&] { return LoadPositions(PositionsFilePath()).size() == 0; }));
}

TEST_F(PlayerFiles, PageKeysWalkTheFolderInNaturalOrder)
{
    testsupport::TempDir dir;
    const char* names[] = {"clip 10.flv", "clip 2.flv", "Clip 1.flv", "clip 9.FLV", "notes.txt"};
    for (const char* name : names)
        ASSERT_TRUE(
            QFile::copy(QString::fromStdString(s_long), QString::fromStdString(dir.File(name))));
    // A file the scanner turns away is stepped over.
    std::ofstream(dir.File("clip 3.flv")) << "broken";
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, dir.File("Clip 1.flv")));
    const char* forward[] = {"clip 2.flv", "clip 9.FLV", "clip 10.flv"};
    for (const char* name : forward) {
        m_dialog->OnCommand(res::kCmdNextFile);
        EXPECT_EQ(m_dialog->filePath(), dir.File(name));
        EXPECT_EQ(Caption(), std::string("Tavrin ZAZ Uzeraz - ") + name);
    }
    m_dialog->OnCommand(res::kCmdNextFile); // the last one: it stays
    EXPECT_EQ(m_dialog->filePath(), dir.File("clip 10.flv"));
    m_dialog->OnCommand(res::kCmdPreviousFile);
    EXPECT_EQ(m_dialog->filePath(), dir.File("clip 9.FLV"));
    m_dialog->OnCommand(res::kCmdPreviousFile);
    m_dialog->OnCommand(res::kCmdPreviousFile);
    EXPECT_EQ(m_dialog->filePath(), dir.File("Clip 1.flv"));
    EXPECT_TRUE(m_answers.messages.empty());
}

TEST_F(PlayerFiles, RecentFilesAreTheLastTenWithTheMissingGreyed)
{
    testsupport::TempDir dir;
    for (int i = 1; i <= 11; ++i) {
        const std::string file = dir.File("f" + std::to_string(i) + ".flv");
        testsupport::FlvWriter().Audio(0, 0x2F, {1}).WriteFile(file);
        ASSERT_EQ(m_dialog->OpenFile(file), 1);
    }
    QFile::remove(QString::fromStdString(dir.File("f9.flv")));
    const RecentFiles& recent = m_dialog->recentFiles();
    ASSERT_EQ(recent.paths().size(), 10u);
    EXPECT_EQ(recent.paths().front(), dir.File("f11.flv"));
    EXPECT_EQ(recent.paths().back(), dir.File("f2.flv"));
    EXPECT_EQ(LoadRecentFiles().paths(), recent.paths()) << "kept in the profile";

    QStringList texts;
    std::vector<bool> enabled;
    QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            if (action->menu() && action->text() == "Recent Files")
                for (QAction* item : action->menu()->actions()) {
                    texts << item->text();
                    enabled.push_back(item->isEnabled());
                }
        menu->close();
    });
    QTest::mouseClick(m_dialog->flash().widget(), Qt::RightButton, {}, QPoint(165, 150));
    WaitFor([&] { return !texts.isEmpty(); }, 2000);
    // The ten, then Clear Recent Files under a separator.
    ASSERT_EQ(texts.size(), 12);
    EXPECT_EQ(texts[0], "&1 f11.flv");
    EXPECT_EQ(texts[9], "&0 f2.flv");
    EXPECT_EQ(texts[11], "Clear Recent Files");
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, true, true, true, true, true, true,
                                          true, true, true}));
    // Chosen from the menu, the second opens again.
    m_dialog->OnCommand(res::kCmdRecentFile + 1);
    EXPECT_EQ(m_dialog->filePath(), dir.File("f10.flv"));
    m_dialog->OnCommand(res::kCmdClearRecentFiles);
    EXPECT_TRUE(m_dialog->recentFiles().paths().empty());
    EXPECT_TRUE(LoadRecentFiles().paths().empty()) << "cleared in the profile too";
}

TEST(RecentFilesLabels, NameTheFolderWhereTwoNamesAreAlike)
{
    struct Case
    {
        std::vector<std::string> paths;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {{"/a/clip.flv", "/b/other.flv"}, {"clip.flv", "other.flv"}},
        {{"/films/a/clip.flv", "/films/b/clip.flv", "/x/y.flv"},
         {"clip.flv (a)", "clip.flv (b)", "y.flv"}},
        // The folders' names alike as well: the whole folders.
        {{"/one/day/clip.flv", "/two/day/clip.flv"},
         {"clip.flv (/one/day)", "clip.flv (/two/day)"}},
        {{"/clip.flv", "/a/clip.flv"}, {"clip.flv (/)", "clip.flv (a)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentFiles(c.paths).Labels(), c.labels) << c.paths.front();
}

TEST_F(PlayerFiles, RecentFilesKeepNeitherPagedNorUnplayableFiles)
{
    testsupport::TempDir dir;
    const std::string first = dir.File("a.flv");
    const std::string paged = dir.File("b.flv");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(s_long), QString::fromStdString(first)));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(s_long), QString::fromStdString(paged)));
    m_dialog->OnCommand(res::kCmdClearRecentFiles);
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, first));
    m_dialog->OnCommand(res::kCmdNextFile);
    EXPECT_EQ(m_dialog->filePath(), paged);
    EXPECT_EQ(m_dialog->recentFiles().paths(), std::vector<std::string>{first})
        << "paging through the folder is no choice of a file";
    // The scanner lets it through; the engine cannot play it: it goes.
    const std::string undecodable = dir.File("undecodable.flv");
    testsupport::FlvWriter w;
    for (std::uint32_t ms = 0; ms < 4000; ms += 40)
        w.Video(ms, 0x1F, testsupport::FlvWriter::Bytes(100, 0x55));
    w.WriteFile(undecodable);
    EXPECT_EQ(m_dialog->OpenFile(undecodable), 1);
    ASSERT_TRUE(WaitFor([&] { return !m_answers.messages.empty(); }));
    EXPECT_EQ(m_dialog->recentFiles().paths(), std::vector<std::string>{first});
    EXPECT_EQ(LoadRecentFiles().paths(), std::vector<std::string>{first});
}

TEST_F(PlayerFiles, AScreenshotGoesToThePicturesFolderNamedAfterFileAndTime)
{
    testsupport::TempDir pictures;
    {
        // The user's folders, as the desktop writes them.
        std::ofstream dirs(std::string(qgetenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs");
        dirs << "XDG_PICTURES_DIR=\"" << pictures.path() << "/Pictures\"\n";
    }
    ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, s_long));
    ASSERT_TRUE(PlayingAt(12));
    m_dialog->OnCommand(res::kCmdPlayPause);
    const int at = Position();
    m_dialog->OnCommand(res::kCmdScreenshot);
    const QDir folder(QString::fromStdString(pictures.path() + "/Pictures"));
    ASSERT_TRUE(WaitFor([&] { return folder.entryList(QDir::Files).size() == 1; }));
    const QString name = folder.entryList(QDir::Files).first();
    char expected[64];
    std::snprintf(expected, sizeof expected, "long 00-00-%02d.%03d.png", at / 1000, at % 1000);
    EXPECT_EQ(name.toStdString(), expected);
    EXPECT_TRUE(WaitFor([&] { return !QImage(folder.absoluteFilePath(name)).isNull(); }));
    EXPECT_EQ(QImage(folder.absoluteFilePath(name)).size(), QSize(64, 48));
    // Again at the same time: a second name, the first kept.
    m_dialog->OnCommand(res::kCmdScreenshot);
    ASSERT_TRUE(WaitFor([&] { return folder.entryList(QDir::Files).size() == 2; }));
    // The environment's folder wins over the user-dirs file.
    testsupport::TempDir fromEnvironment;
    {
        testsupport::ScopedEnv env("XDG_PICTURES_DIR", fromEnvironment.path());
        m_dialog->OnCommand(res::kCmdScreenshot);
        const QDir other(QString::fromStdString(fromEnvironment.path()));
        ASSERT_TRUE(WaitFor([&] { return other.entryList(QDir::Files).size() == 1; }));
    }
    EXPECT_EQ(folder.entryList(QDir::Files).size(), 2);
    QFile::remove(
        QString::fromStdString(std::string(qgetenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs"));
}

} // namespace
