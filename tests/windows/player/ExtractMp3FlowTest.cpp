// "Extract MP3..." from the Save dialog to the closing message, with the
// dialogs answered by the test as a user would.
#include "support/qt/QtTestSupport.h"

#include "CopyWait.h"
#include "flv/facts/FlvInfo.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"
#include "windows/player/CopyCommands.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using testsupport::FlvWriter;

class ExtractMp3Flow : public testing::Test
{
protected:
    void SetUp() override
    {
        m_flv = m_dir.File("clip.flv");
        FlvWriter w;
        w.Audio(0, 0x2F, FlvWriter::Pattern(300, 1))
            .Video(0, 0x22, FlvWriter::Pattern(50, 2))
            .Audio(26, 0x2F, FlvWriter::Pattern(200, 3));
        ASSERT_TRUE(w.WriteFile(m_flv));
        const auto a = FlvWriter::Pattern(300, 1);
        const auto b = FlvWriter::Pattern(200, 3);
        m_expected.assign(a.begin(), a.end());
        m_expected.append(b.begin(), b.end());
        ASSERT_EQ(m_info.Scan(m_flv), 1);
    }
    std::string Read(const std::string& path) { return testsupport::ReadFileBytes(path); }
    QStringList Entries(const std::string& folder)
    {
        return QDir(QString::fromStdString(folder))
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    testsupport::TempDir m_dir;
    std::string m_flv;
    std::string m_expected;
    flv::FlvInfo m_info;
    DialogAnswers m_answers;
};

TEST_F(ExtractMp3Flow, ProposesTheSameNameWithMp3AndReportsSuccess)
{
    m_answers.files.push_back(QString::fromStdString(m_dir.File("clip.mp3")));
    ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, m_flv, m_info)));
    EXPECT_EQ(m_answers.proposedName, QStringLiteral("clip.mp3"));
    EXPECT_EQ(QFileInfo(m_answers.proposedDirectory).canonicalFilePath(),
              QFileInfo(QString::fromStdString(m_dir.path())).canonicalFilePath());
    EXPECT_EQ(m_answers.nameFilters, QStringList{QStringLiteral("MP3 Files(*.mp3)")});
    EXPECT_EQ(m_answers.defaultSuffix, QStringLiteral("mp3"));
    EXPECT_TRUE(m_answers.confirmsOverwrite);
    EXPECT_EQ(Read(m_dir.File("clip.mp3")), m_expected);
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Information);
    EXPECT_EQ(m_answers.messages[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(m_answers.messages[0].caption, QStringLiteral("uzeraz")); // the program's own name
    EXPECT_EQ(m_answers.messages[0].text,
              QString::fromStdString("Extract MP3 from " + m_flv + " successed."));
}

TEST_F(ExtractMp3Flow, ANameTypedWithoutExtensionGetsMp3)
{
    m_answers.files.push_back(QStringLiteral("sound"));
    ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, m_flv, m_info)));
    EXPECT_EQ(Read(m_dir.File("sound.mp3")), m_expected);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_dir.File("sound"))));
}

TEST_F(ExtractMp3Flow, AMissingFolderIsCreatedOnYes)
{
    const std::string out = m_dir.File("new/deeper/sound.mp3");
    m_answers.files.push_back(QString::fromStdString(out));
    m_answers.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, m_flv, m_info)));
    ASSERT_EQ(m_answers.messages.size(), 2u);
    EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(m_answers.messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(m_answers.messages[0].text,
              QString::fromStdString("Directory \"" + m_dir.File("new/deeper") +
                                     "\" does not exist. Would you like to create it now?"));
    EXPECT_EQ(m_answers.messages[1].icon, QMessageBox::Information);
    EXPECT_EQ(Read(out), m_expected);
}

TEST_F(ExtractMp3Flow, NoWritesNothing)
{
    m_answers.files.push_back(QString::fromStdString(m_dir.File("new/sound.mp3")));
    m_answers.buttons = {QMessageBox::No};
    ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, m_flv, m_info)));
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Question);
    EXPECT_EQ(Entries(m_dir.path()), QStringList{QStringLiteral("clip.flv")});
}

TEST_F(ExtractMp3Flow, AnInvalidFolderIsRefused)
{
    const std::string folder = m_dir.File("bad\x01name");
    m_answers.files.push_back(QString::fromStdString(folder + "/sound.mp3"));
    ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, m_flv, m_info)));
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Critical);
    EXPECT_EQ(m_answers.messages[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(m_answers.messages[0].text,
              QString::fromStdString("Directory \"" + folder + "\" is not valid!"));
    EXPECT_EQ(Entries(m_dir.path()), QStringList{QStringLiteral("clip.flv")});
}

TEST_F(ExtractMp3Flow, AFolderThatCannotBeCreatedIsReported)
{
    // Nothing can be created below /proc, not even by root.
    m_answers.files.push_back(QStringLiteral("/proc/uzeraz-test/sound.mp3"));
    m_answers.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, m_flv, m_info)));
    ASSERT_EQ(m_answers.messages.size(), 2u);
    EXPECT_EQ(m_answers.messages[1].icon, QMessageBox::Critical);
    EXPECT_EQ(m_answers.messages[1].buttons, QMessageBox::Ok);
    EXPECT_EQ(m_answers.messages[1].text,
              QStringLiteral("Failed to create directory:\n/proc/uzeraz-test"));
}

TEST_F(ExtractMp3Flow, AFailedCopyIsReportedAndLeavesNothing)
{
    struct Case
    {
        const char* what;
        std::string output;
        std::string folder;
        // Why, as the command-line tool says it.
        const char* reason;
    } cases[] = {
        {"output is the input", m_flv, m_dir.path(), "output is the input"},
        {"folder where no file can be made", "/proc/sound.mp3", "",
         "cannot create output: No such file or directory"},
    };
    for (const Case& c : cases) {
        m_answers.messages.clear();
        m_answers.files.push_back(QString::fromStdString(c.output));
        // Replacing the existing input is confirmed, then the copy refuses it.
        m_answers.buttons = {QMessageBox::Yes, QMessageBox::Ok};
        ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, m_flv, m_info)));
        ASSERT_FALSE(m_answers.messages.empty()) << c.what;
        EXPECT_EQ(m_answers.messages.back().icon, QMessageBox::Warning) << c.what;
        EXPECT_EQ(m_answers.messages.back().buttons, QMessageBox::Ok) << c.what;
        EXPECT_EQ(m_answers.messages.back().caption,
                  QStringLiteral("uzeraz")); // the program's own name
        EXPECT_EQ(
            m_answers.messages.back().text,
            QString::fromStdString("Extract MP3 from " + m_flv + " failed.\n" + c.reason + "."))
            << c.what;
        EXPECT_EQ(Entries(m_dir.path()), QStringList{QStringLiteral("clip.flv")}) << c.what;
        EXPECT_EQ(m_info.Scan(m_flv), 1) << "the input is untouched: " << c.what;
    }
}

TEST_F(ExtractMp3Flow, ReplacingAFileAsksFirst)
{
    const std::string out = m_dir.File("old.mp3");
    {
        FILE* f = std::fopen(out.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("previous content that is longer than nothing", f);
        std::fclose(f);
    }
    m_answers.files.push_back(QString::fromStdString(out));
    m_answers.buttons = {QMessageBox::Yes, QMessageBox::Ok};
    ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, m_flv, m_info)));
    ASSERT_EQ(m_answers.messages.size(), 2u);
    EXPECT_TRUE(m_answers.messages[0].text.contains(QStringLiteral("old.mp3")));
    EXPECT_EQ(Read(out), m_expected);
}

TEST_F(ExtractMp3Flow, ACancelledDialogDoesNothing)
{
    m_answers.files.push_back(QString());
    ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, m_flv, m_info)));
    EXPECT_EQ(m_answers.fileDialogs, 1);
    EXPECT_TRUE(m_answers.messages.empty());
    EXPECT_EQ(Entries(m_dir.path()), QStringList{QStringLiteral("clip.flv")});
}

// The copy runs on a thread of its own. Written into a pipe, its output
// shows when the copy is under way: the reader looks at the pointer once the
// copy has written into the pipe and waits in it (the track is larger than
// the pipe holds), and drains it only once the window's thread has gone on
// answering events meanwhile and, half a second on, has shown the progress
// of the copy, which takes no input from the window.
TEST_F(ExtractMp3Flow, ThePointerIsBusyWhileTheCopyRunsAndOnlyThen)
{
    const auto track = FlvWriter::Pattern(300000, 7);
    const std::string flv = m_dir.File("large.flv");
    ASSERT_TRUE(FlvWriter().Audio(0, 0x2F, track).Video(0, 0x22, {1}).WriteFile(flv));
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(flv), 1);
    const std::string fifo = m_dir.File("piped.mp3");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opened before the copy, which refuses a pipe that nobody reads.
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);

    std::atomic<int> shapeDuringCopy{-1};
    std::atomic<int> ticks{0};
    std::atomic<bool> answeredDuringCopy{false};
    std::atomic<qint64> progressAtMs{-1};
    bool modalWithProgress = true;
    QElapsedTimer started;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        if (progressAtMs.load() >= 0)
            return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CopyProgress") && w->isVisible()) {
                modalWithProgress = QApplication::activeModalWidget() != nullptr;
                progressAtMs = started.elapsed();
            }
    });
    ticker.start(10);
    std::string drained;
    std::thread reader([&] {
        // A bounded wait, so a flow that never gets that far cannot hang it.
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 10000) != 1)
            return;
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapeDuringCopy = cursor ? int(cursor->shape()) : int(Qt::ArrowCursor);
        const int ticksThen = ticks.load();
        for (int waited = 0;
             (ticks.load() < ticksThen + 3 || progressAtMs.load() < 0) && waited < 10000;
             waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        answeredDuringCopy = ticks.load() >= ticksThen + 3;
        ::fcntl(fd, F_SETFL, 0);
        char buf[65536];
        ssize_t n;
        while ((n = ::read(fd, buf, sizeof buf)) > 0)
            drained.append(buf, std::size_t(n));
    });

    m_answers.files.push_back(QString::fromStdString(fifo));
    m_answers.buttons.push_back(QMessageBox::Yes); // the dialog's "replace it?"
    bool busyAtMessage = true;
    m_answers.onMessage = [&] { busyAtMessage = QGuiApplication::overrideCursor() != nullptr; };
    started.start();
    ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, flv, info)));
    reader.join();
    ::close(fd);

    EXPECT_EQ(shapeDuringCopy.load(), int(Qt::BusyCursor));
    EXPECT_TRUE(answeredDuringCopy.load()) << "the window's thread answers while the copy runs";
    EXPECT_GE(progressAtMs.load(), 500) << "the progress comes up after half a second, not before";
    EXPECT_FALSE(modalWithProgress);
    EXPECT_FALSE(busyAtMessage) << "the report comes with the normal pointer";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(m_answers.messages.size(), 2u);
    EXPECT_EQ(m_answers.messages[1].icon, QMessageBox::Information);
    EXPECT_TRUE(drained == std::string(track.begin(), track.end()));
}

TEST_F(ExtractMp3Flow, ARealMp3TrackDecodes)
{
    const std::string flv = m_dir.File("real.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg({"-f", "lavfi", "-i", "sine=f=330:r=44100:d=4", "-c:a",
                                        "libmp3lame", "-b:a", "96k", flv})
                    .ok());
    flv::FlvInfo info;
    ASSERT_EQ(info.Scan(flv), 1);
    const std::string out = m_dir.File("real.mp3");
    m_answers.files.push_back(QString::fromStdString(out));
    ASSERT_TRUE(WaitForCopy(RunExtractMp3Flow(nullptr, flv, info)));
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Information);
    EXPECT_NEAR(testsupport::DecodedAudioSeconds(out), 4.0, 0.2);
}

} // namespace
