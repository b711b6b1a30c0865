// "Extract Audio...", "Save Copy As MP4/MKV..." and "Save Repaired Copy..."
// in the player window with the real control and movie: when each is
// offered, what its Save dialog proposes, what it writes, read back by the
// core's check and by ffprobe, and what the user is told.
#include "PlayerWindow.h"

#include "CopyWait.h"
#include "flv/check/CheckReport.h"
#include "flv/jobs/FlvRepair.h"
#include "res/CommandIds.h"
#include "support/FfmpegFixture.h"
#include "support/Process.h"
#include "windows/info/InfoDialog.h"
#include "windows/player/CopyCommands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>

using playertest::OpenAndWaitForPicture;
using playertest::ShowPlayer;

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// "audio=M video=N" as ffprobe counts the packets it reads.
std::string PacketCounts(const std::string& file)
{
    const testsupport::ProcessResult r =
        testsupport::RunProcess({"ffprobe", "-v", "error", "-count_packets", "-show_entries",
                                 "stream=codec_type,nb_read_packets", "-of", "csv=p=0", file});
    if (r.exitCode != 0)
        return "ffprobe failed: " + r.err;
    std::vector<std::string> counts;
    std::size_t start = 0;
    for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = r.out.substr(start, end - start);
        const std::size_t comma = line.find(',');
        if (comma != std::string::npos)
            counts.push_back(line.substr(0, comma) + "=" + line.substr(comma + 1));
    }
    // In stream order, which differs between containers.
    std::sort(counts.begin(), counts.end());
    std::string text;
    for (const std::string& count : counts)
        text += (text.empty() ? "" : " ") + count;
    return text;
}

std::string CodecOf(const std::string& file)
{
    const testsupport::ProcessResult r = testsupport::RunProcess(
        {"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of", "csv=p=0", file});
    return r.exitCode == 0 ? r.out : "ffprobe failed: " + r.err;
}

class PlayerCopyCommands : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new testsupport::TempDir;
        const std::vector<std::string> video = {"-f", "lavfi", "-i",
                                                "testsrc2=size=320x240:rate=25:duration=4"};
        const std::vector<std::string> tone = {"-f", "lavfi", "-i",
                                               "sine=frequency=440:sample_rate=22050:duration=4"};
        auto make = [&](const std::string& name, std::vector<std::string> codecs, bool audio) {
            std::vector<std::string> args = video;
            if (audio)
                args.insert(args.end(), tone.begin(), tone.end());
            args.insert(args.end(), codecs.begin(), codecs.end());
            args.insert(args.end(), {"-f", "flv", s_dir->File(name)});
            return testsupport::RunFfmpeg(args).ok();
        };
        // ffmpeg writes a keyframe index only when asked: "indexed" is sound.
        s_ready =
            make("indexed.flv",
                 {"-c:v", "flv", "-c:a", "libmp3lame", "-flvflags", "add_keyframe_index"}, true) &&
            make("plain.flv", {"-c:v", "flv", "-c:a", "libmp3lame"}, true) &&
            make("silent.flv", {"-c:v", "flv", "-flvflags", "add_keyframe_index"}, false) &&
            make("aac.flv", {"-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac"}, true);
        // A long file, quickly: the H.264 clip 150 times over, copied.
        s_ready =
            s_ready && testsupport::RunFfmpeg({"-stream_loop", "149", "-i", s_dir->File("aac.flv"),
                                               "-c", "copy", s_dir->File("long.flv")})
                           .ok();
        // The repair's own metadata agrees with the file in every value.
        s_ready =
            s_ready && flv::RepairFile(s_dir->File("plain.flv"), s_dir->File("repaired.flv")).ok();
        // The indexed file cut in the middle of its last tags.
        const std::string whole = testsupport::ReadFileBytes(s_dir->File("indexed.flv"));
        std::ofstream(s_dir->File("cut.flv"), std::ios::binary)
            .write(whole.data(), static_cast<std::streamsize>(whole.size() * 2 / 3));
    }

    static void TearDownTestSuite() { delete s_dir; }

    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << "ffmpeg could not make the clips";
        m_dialog = ShowPlayer();
        ASSERT_TRUE(m_dialog);
    }

    std::string File(const std::string& name) { return s_dir->File(name); }
    void Open(const std::string& name)
    {
        ASSERT_TRUE(OpenAndWaitForPicture(*m_dialog, File(name)));
        ASSERT_TRUE(WaitFor([&] { return m_dialog->FileConditionKnown(); }));
    }

    static testsupport::TempDir* s_dir;
    static bool s_ready;
    std::unique_ptr<PlayerDialog> m_dialog;
    DialogAnswers m_answers;
};

testsupport::TempDir* PlayerCopyCommands::s_dir = nullptr;
bool PlayerCopyCommands::s_ready = false;

TEST_F(PlayerCopyCommands, EachCommandIsOfferedWhenItsFileCallsForIt)
{
    ASSERT_TRUE(flv::CheckFile(File("indexed.flv")).sound());
    struct Case
    {
        const char* file;
        bool repairable;
        bool hasAudio;
    };
    const Case cases[] = {
        {"indexed.flv", false, true}, {"repaired.flv", false, true},
        {"plain.flv", true, true}, // no keyframe index
        {"cut.flv", true, true},      {"silent.flv", false, false},
        {"aac.flv", true, true},
    };
    for (const Case& c : cases) {
        Open(c.file);
        EXPECT_EQ(m_dialog->IsCommandDisabled(res::kCmdSaveRepairedCopy), !c.repairable) << c.file;
        EXPECT_EQ(m_dialog->IsCommandDisabled(res::kCmdExtractAudio), !c.hasAudio) << c.file;
        EXPECT_FALSE(m_dialog->IsCommandDisabled(res::kCmdSaveCopyAs)) << c.file;
    }
}

TEST_F(PlayerCopyCommands, TheCutFilesDisagreementsReachTheInformationWindow)
{
    Open("repaired.flv");
    EXPECT_EQ(m_dialog->fileCondition().disagreements, std::vector<std::string>{});
    Open("cut.flv");
    const std::vector<std::string>& lines = m_dialog->fileCondition().disagreements;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("Duration: says 00:04.", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("(the file is cut)"), std::string::npos) << lines[0];

    // Information..., its second page: the lines above the metadata.
    QString shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* info = qobject_cast<InfoDialog*>(QApplication::activeModalWidget());
        if (!info || !shown.isNull())
            return;
        ClickItem(*info, QStringLiteral("ExtendInfoTab"));
        shown = ItemText(*info, QStringLiteral("DisagreementsText"));
        info->reject();
    });
    poll.start(20);
    m_dialog->OnCommand(res::kCmdInformation);
    EXPECT_TRUE(shown.startsWith(QString::fromStdString(lines[0]))) << shown.toStdString();
}

TEST_F(PlayerCopyCommands, TheRepairedCopyIsSoundAndTheMessageNamesTheMends)
{
    Open("cut.flv");
    const std::string out = File("cut.fixed.flv");
    m_answers.files.push_back(Q(out));
    m_dialog->OnCommand(res::kCmdSaveRepairedCopy);
    ASSERT_TRUE(WaitForCopies(*m_dialog));
    EXPECT_EQ(m_answers.proposedName, QStringLiteral("cut.fixed.flv"));
    EXPECT_EQ(QFileInfo(m_answers.proposedDirectory).canonicalFilePath(),
              QFileInfo(Q(s_dir->path())).canonicalFilePath());
    EXPECT_EQ(m_answers.nameFilters, QStringList{QStringLiteral("FLV Files(*.flv)")});
    EXPECT_TRUE(m_answers.confirmsOverwrite);
    const flv::CheckReport check = flv::CheckFile(out);
    EXPECT_TRUE(check.sound()) << check.totalFindings << " findings";
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Information);
    EXPECT_TRUE(m_answers.messages[0].text.startsWith(
        Q("A repaired copy of " + File("cut.flv") + " was saved as " + out + ".\nMended:\n")))
        << m_answers.messages[0].text.toStdString();
    EXPECT_TRUE(m_answers.messages[0].text.contains(QStringLiteral("key frames")))
        << m_answers.messages[0].text.toStdString();
    QFile::remove(Q(out));
}

TEST_F(PlayerCopyCommands, ARepairOverItsOwnFileIsRefusedAndLeavesItAsItWas)
{
    Open("plain.flv");
    const std::string before = testsupport::ReadFileBytes(File("plain.flv"));
    m_answers.files.push_back(Q(File("plain.flv")));
    m_answers.buttons = {QMessageBox::Yes, QMessageBox::Ok}; // replace it? yes
    m_dialog->OnCommand(res::kCmdSaveRepairedCopy);
    ASSERT_TRUE(WaitForCopies(*m_dialog));
    ASSERT_EQ(m_answers.messages.size(), 2u);
    EXPECT_EQ(m_answers.messages[1].icon, QMessageBox::Warning);
    EXPECT_EQ(m_answers.messages[1].text, Q("A repaired copy of " + File("plain.flv") +
                                            " could not be saved: output is the input."));
    EXPECT_EQ(testsupport::ReadFileBytes(File("plain.flv")), before);
}

TEST_F(PlayerCopyCommands, ExtractAudioOffersTheTypesOfTheFilesAudio)
{
    struct Case
    {
        const char* file;
        QStringList filters;
        const char* proposed;
        const char* typed; // the name given: its extension chooses
        const char* written;
        const char* codec;
    };
    const Case cases[] = {
        {"aac.flv",
         {"M4A Files(*.m4a)", "AAC Files(*.aac)"},
         "aac.m4a",
         "aac.m4a",
         "aac.m4a",
         "aac\n"},
        {"aac.flv",
         {"M4A Files(*.m4a)", "AAC Files(*.aac)"},
         "aac.m4a",
         "adts.aac",
         "adts.aac",
         "aac\n"},
        {"indexed.flv", {"MP3 Files(*.mp3)"}, "indexed.mp3", "tone", "tone.mp3", "mp3\n"},
    };
    for (const Case& c : cases) {
        Open(c.file);
        m_answers.messages.clear();
        m_answers.files.push_back(Q(File(c.typed)));
        m_dialog->OnCommand(res::kCmdExtractAudio);
        ASSERT_TRUE(WaitForCopies(*m_dialog));
        EXPECT_EQ(m_answers.nameFilters, c.filters) << c.file;
        EXPECT_EQ(m_answers.proposedName, QString::fromLatin1(c.proposed)) << c.file;
        EXPECT_EQ(CodecOf(File(c.written)), c.codec) << c.written;
        EXPECT_NEAR(testsupport::DecodedAudioSeconds(File(c.written)), 4.0, 0.1) << c.written;
        ASSERT_EQ(m_answers.messages.size(), 1u) << c.written;
        EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Information);
        EXPECT_EQ(m_answers.messages[0].text,
                  Q("The audio of " + File(c.file) + " was saved as " + File(c.written) + "."));
        QFile::remove(Q(File(c.written)));
    }
}

// The audio format seen at open had no way out (SoundFormat 15): the flow
// reads the file again for its words, and never writes unasked, even when
// the file has changed since into one whose audio can leave.
TEST_F(PlayerCopyCommands, ExtractAudioOfAFormatWithNoWayOutWritesNothingUnasked)
{
    const std::string text = File("notes.flv");
    std::ofstream(text) << "only words, no video\n";
    ASSERT_TRUE(WaitForCopy(RunExtractAudioFlow(m_dialog.get(), text, 15)));
    EXPECT_EQ(m_answers.fileDialogs, 0);
    ASSERT_EQ(m_answers.messages.size(), 1u);
    EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(
        m_answers.messages[0].text.startsWith(Q("The audio of " + text + " could not be saved: ")))
        << m_answers.messages[0].text.toStdString();

    m_answers.messages.clear();
    m_answers.files.push_back(Q(File("asked.mp3")));
    ASSERT_TRUE(WaitForCopy(RunExtractAudioFlow(m_dialog.get(), File("plain.flv"), 15)));
    EXPECT_EQ(m_answers.fileDialogs, 1);
    EXPECT_EQ(m_answers.nameFilters, QStringList{"MP3 Files(*.mp3)"});
    EXPECT_EQ(CodecOf(File("asked.mp3")), "mp3\n");
    EXPECT_FALSE(QFileInfo::exists(Q(File("plain.mp3"))));
    QFile::remove(Q(File("asked.mp3")));
    QFile::remove(Q(text));
}

TEST_F(PlayerCopyCommands, SaveCopyProposesTheContainerThatFitsAndCopiesEveryPacket)
{
    struct Case
    {
        const char* file;
        QStringList filters;
        const char* proposed;
    };
    const Case cases[] = {
        {"aac.flv", {"MP4 Files(*.mp4)", "MKV Files(*.mkv)"}, "aac.mp4"},
        {"indexed.flv", {"MKV Files(*.mkv)"}, "indexed.mkv"}, // Sorenson H.263
    };
    for (const Case& c : cases) {
        Open(c.file);
        m_answers.messages.clear();
        const std::string out = File(c.proposed);
        m_answers.files.push_back(Q(out));
        m_dialog->OnCommand(res::kCmdSaveCopyAs);
        ASSERT_TRUE(WaitForCopies(*m_dialog));
        EXPECT_EQ(m_answers.nameFilters, c.filters) << c.file;
        EXPECT_EQ(m_answers.proposedName, QString::fromLatin1(c.proposed)) << c.file;
        EXPECT_EQ(PacketCounts(out), PacketCounts(File(c.file))) << c.file;
        ASSERT_EQ(m_answers.messages.size(), 1u) << c.file;
        EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Information);
        EXPECT_EQ(m_answers.messages[0].text,
                  Q("A copy of " + File(c.file) + " was saved as " + out + "."));
        QFile::remove(Q(out));
    }
}

TEST_F(PlayerCopyCommands, ACopyToAContainerThatCannotCarryItSaysWhyAndLeavesNothing)
{
    struct Case
    {
        const char* file;
        unsigned command;
        const char* written;
        const char* says; // the message's start, before the file's name
    };
    const Case cases[] = {
        {"aac.flv", res::kCmdExtractAudio, "aac.wav", "The audio of "},
        {"indexed.flv", res::kCmdSaveCopyAs, "sorenson.mp4", "A copy of "}, // Sorenson H.263
    };
    for (const Case& c : cases) {
        Open(c.file);
        m_answers.messages.clear();
        m_answers.files.push_back(Q(File(c.written)));
        m_dialog->OnCommand(c.command);
        ASSERT_TRUE(WaitForCopies(*m_dialog));
        ASSERT_EQ(m_answers.messages.size(), 1u) << c.written;
        EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Warning) << c.written;
        EXPECT_TRUE(m_answers.messages[0].text.startsWith(
            Q(c.says + File(c.file) + " could not be saved: ")))
            << m_answers.messages[0].text.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Q(File(c.written)))) << c.written;
    }
}

TEST_F(PlayerCopyCommands, CancelInTheProgressLeavesNoFile)
{
    Open("long.flv");
    // Cancel is pressed as soon as the progress shows, however far the copy
    // has gone: the job stops, or its finished output is taken away.
    QTimer presser;
    int pressed = 0;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        auto* progress = m_dialog->findChild<QProgressDialog*>(QStringLiteral("CopyProgress"));
        if (progress && progress->isVisible() && !progress->wasCanceled()) {
            if (auto* button = progress->findChild<QPushButton*>()) {
                ++pressed;
                button->click();
            }
        }
    });
    presser.start(1);
    for (int run = 0; run < 5; ++run) {
        const int before = pressed;
        m_answers.files.push_back(Q(File("cancelled.mp4")));
        ASSERT_TRUE(WaitForCopy(RunSaveCopyFlow(m_dialog.get(), File("long.flv"), 0)));
        EXPECT_EQ(pressed, before + 1) << run;
        ASSERT_TRUE(m_answers.messages.empty()) << m_answers.messages[0].text.toStdString();
        EXPECT_EQ(QDir(Q(s_dir->path()))
                      .entryList({QStringLiteral("cancelled*")}, QDir::Files | QDir::Hidden),
                  QStringList{})
            << run;
    }
}

// A copy that is over before its progress would show leaves none behind:
// no dialog comes up over its message or after it.
TEST_F(PlayerCopyCommands, AShortCopyLeavesNoProgressBehind)
{
    struct Case
    {
        const char* file;
        unsigned command;
        const char* written;
    };
    const Case cases[] = {
        {"aac.flv", res::kCmdSaveCopyAs, "short.mp4"},
        {"aac.flv", res::kCmdExtractAudio, "short.m4a"},
        {"plain.flv", res::kCmdSaveRepairedCopy, "short.flv"},
        {"indexed.flv", res::kCmdExtractMp3, "short.mp3"},
    };
    int progressSeen = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                ++progressSeen;
    });
    watch.start(5);
    for (const Case& c : cases) {
        Open(c.file);
        m_answers.messages.clear();
        m_answers.files.push_back(Q(File(c.written)));
        m_dialog->OnCommand(c.command);
        ASSERT_TRUE(WaitForCopies(*m_dialog)) << c.written;
        ASSERT_EQ(m_answers.messages.size(), 1u) << c.written;
        EXPECT_EQ(m_answers.messages[0].icon, QMessageBox::Information) << c.written;
        // Past the half second at which a progress would have come up.
        Settle(1000);
        EXPECT_EQ(progressSeen, 0) << c.written;
        EXPECT_TRUE(m_answers.messages.size() == 1u) << c.written;
        QFile::remove(Q(File(c.written)));
    }
}

// The window closing while a copy runs stops it; nothing is left.
TEST_F(PlayerCopyCommands, ClosingTheWindowStopsACopyAndLeavesNoFile)
{
    Open("long.flv");
    m_answers.files.push_back(Q(File("closed.mp4")));
    m_dialog->OnCommand(res::kCmdSaveCopyAs);
    ASSERT_EQ(m_dialog->findChildren<CopyRun*>().size(), 1);
    m_dialog.reset();
    EXPECT_TRUE(m_answers.messages.empty());
    EXPECT_EQ(
        QDir(Q(s_dir->path())).entryList({QStringLiteral("closed*")}, QDir::Files | QDir::Hidden),
        QStringList{});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
