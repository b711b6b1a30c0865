// Audio extraction from files built in code: what is copied, how outputs are
// put in place, and that failures leave nothing behind.
#include "flv/facts/FlvInfo.h"
#include "flv/io/FlvByteSource.h"
#include "flv/io/FlvMemorySource.h"
#include "flv/jobs/AudioExtraction.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::FlvWriter;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using Bytes = FlvWriter::Bytes;

namespace {

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes kA = FlvWriter::Pattern(300, 1);
const Bytes kB = FlvWriter::Pattern(77, 2);
const Bytes kC = FlvWriter::Pattern(1000, 3);

struct ExtractCase
{
    const char* name;
    std::function<FlvWriter()> build;
    Bytes expected;
};

const ExtractCase kCases[] = {
    {"PayloadsBackToBackWithoutHeaders",
     [] { return FlvWriter().Script(0).Audio(0, 0x2F, kA).Video(0, 0x12, kC).Audio(26, 0x2F, kB); },
     Cat({kA, kB})},
    // The MP3 up to the change, byte for byte; the rest is left out (and said).
    {"LaterAudioOfAnotherFormatIsLeftOut",
     [] { return FlvWriter().Audio(0, 0x2F, kA).Audio(26, 0x1F, kB).Audio(52, 0x2F, kC); }, kA},
    {"EmptyAudioTagsCopyNothing",
     [] { return FlvWriter().Tag(8, 0, {}).Audio(0, 0x2F, {}).Audio(0, 0x2F, kB); }, kB},
    {"CutPayloadGivesTheBytesPresent",
     [] { return FlvWriter().Audio(0, 0x2F, kB).Audio(26, 0x2F, kC).Truncate(4 + 400); },
     Cat({kB, Bytes(kC.begin(), kC.begin() + 600)})},
    {"CutTagHeaderEndsTheWalk",
     [] { return FlvWriter().Audio(0, 0x2F, kA).Audio(26, 0x2F, kB).Truncate(4 + 78 + 6); }, kA},
    {"DataOffsetIsFollowed",
     [] { return FlvWriter(FlvWriter::Empty{}).Header(1, 5, 64).Audio(0, 0x2F, kB); }, kB},
    {"DataSizeBeyondTheEnd",
     [] {
         return FlvWriter().Audio(0, 0x2F, kA).Tag(8, 26, Cat({{0x2F}, kB}), 0x10000, false);
     },
     Cat({kA, kB})},
};

class ExtractCases : public ::testing::TestWithParam<ExtractCase>
{
};

TEST_P(ExtractCases, FileMemoryAndSmallBuffersAgree)
{
    const ExtractCase& c = GetParam();
    FlvWriter w = c.build();
    TempDir dir;
    ASSERT_TRUE(w.WriteFile(dir.File("in.flv")));

    flv::FlvInfo info;
    info.path = dir.File("in.flv");
    EXPECT_EQ(info.ExtractAudio(dir.File("out.mp3")), 1);
    std::string got = ReadFileBytes(dir.File("out.mp3"));
    EXPECT_EQ(Bytes(got.begin(), got.end()), c.expected);

    Bytes memory;
    EXPECT_EQ(flv::ExtractMp3FromBuffer(w.bytes().data(), w.size(), memory).status,
              flv::JobStatus::Ok);
    EXPECT_EQ(memory, c.expected);

    // Payloads longer than the copy buffer go through it in pieces.
    for (std::size_t bufferSize : {1, 3, 64}) {
        flv::FlvMemorySource source(w.bytes().data(), w.size());
        Bytes buffer(bufferSize), pieces;
        std::size_t calls = 0;
        auto status =
            flv::CopyMp3Stretch(source, buffer, [&](const std::uint8_t* p, std::size_t n) {
                EXPECT_LE(n, bufferSize);
                ++calls;
                pieces.insert(pieces.end(), p, p + n);
                return true;
            }).status;
        EXPECT_EQ(status, flv::JobStatus::Ok);
        EXPECT_EQ(pieces, c.expected) << bufferSize;
        EXPECT_EQ(calls, (c.expected.size() + bufferSize - 1) / bufferSize);
    }
}

INSTANTIATE_TEST_SUITE_P(Flv, ExtractCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ExtractFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_payload = FlvWriter::Pattern(5000, 9);
        FlvWriter w;
        w.Audio(0, 0x2F, m_payload).Video(0, 0x12, kC).Audio(26, 0x2F, kA);
        ASSERT_TRUE(w.WriteFile(m_dir.File("in.flv")));
        m_input = ReadFileBytes(m_dir.File("in.flv"));
        m_info.path = m_dir.File("in.flv");
    }
    std::string Expected() const
    {
        Bytes b = Cat({m_payload, kA});
        return std::string(b.begin(), b.end());
    }
    void ExpectInputUnchanged() const { EXPECT_EQ(ReadFileBytes(m_info.path), m_input); }
    std::vector<std::string> Names() const { return testsupport::FolderNames(m_dir.path()); }

    TempDir m_dir;
    Bytes m_payload;
    std::string m_input;
    flv::FlvInfo m_info;
};

TEST_F(ExtractFiles, OutputNamingTheInputIsRefused)
{
    ASSERT_EQ(symlink(m_info.path.c_str(), m_dir.File("link.flv").c_str()), 0);
    ASSERT_EQ(link(m_info.path.c_str(), m_dir.File("hard.flv").c_str()), 0);
    for (const char* name : {"in.flv", "link.flv", "hard.flv"}) {
        flv::JobResult r = flv::ExtractMp3(m_info.path, m_dir.File(name));
        EXPECT_EQ(r.status, flv::JobStatus::SameFile) << name;
        EXPECT_EQ(m_info.ExtractAudio(m_dir.File(name)), 0);
        ExpectInputUnchanged();
    }
    int fd = open(m_info.path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flv::ExtractMp3(m_info.path, {}, {}, fd).status, flv::JobStatus::SameFile);
    close(fd);
    ExpectInputUnchanged();
    EXPECT_EQ(Names(), (std::vector<std::string>{"hard.flv", "in.flv", "link.flv"}));
}

TEST_F(ExtractFiles, ExistingFileIsReplacedKeepingItsMode)
{
    std::string out = m_dir.File("old.mp3");
    ASSERT_TRUE(FlvWriter(FlvWriter::Empty{}).Raw(FlvWriter::Pattern(20000)).WriteFile(out));
    ASSERT_EQ(chmod(out.c_str(), 0640), 0);
    EXPECT_EQ(m_info.ExtractAudio(out), 1);
    EXPECT_EQ(ReadFileBytes(out), Expected());
    struct stat st;
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"in.flv", "old.mp3"}));
    ExpectInputUnchanged();
}

TEST_F(ExtractFiles, LinkToAnOutputStaysALink)
{
    std::string real = m_dir.File("real.mp3");
    ASSERT_TRUE(FlvWriter(FlvWriter::Empty{}).Raw({1, 2, 3}).WriteFile(real));
    ASSERT_EQ(symlink("real.mp3", m_dir.File("link.mp3").c_str()), 0);
    EXPECT_EQ(m_info.ExtractAudio(m_dir.File("link.mp3")), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir.File("link.mp3")));
    EXPECT_EQ(ReadFileBytes(real), Expected());
}

TEST_F(ExtractFiles, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    std::string out = m_dir.File("old.mp3");
    std::string old(3000, 'x');
    ASSERT_TRUE(FlvWriter(FlvWriter::Empty{}).Raw(Bytes(old.begin(), old.end())).WriteFile(out));

    // A file size limit below the output's size makes the copy fail midway
    // like a full disk does.
    struct sigaction ignore = {}, oldAction = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &oldAction);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    flv::JobResult fileResult = flv::ExtractMp3(m_info.path, out);
    flv::JobResult newResult = flv::ExtractMp3(m_info.path, m_dir.File("new.mp3"));
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &oldAction, nullptr);

    EXPECT_EQ(fileResult.status, flv::JobStatus::WriteFailed);
    EXPECT_EQ(fileResult.errorNumber, EFBIG);
    EXPECT_EQ(newResult.status, flv::JobStatus::WriteFailed);
    EXPECT_EQ(ReadFileBytes(out), old);
    EXPECT_EQ(Names(), (std::vector<std::string>{"in.flv", "old.mp3"}));
    ExpectInputUnchanged();
}

TEST_F(ExtractFiles, FullDeviceFails)
{
    EXPECT_EQ(m_info.ExtractAudio("/dev/full"), 0);
    EXPECT_EQ(flv::ExtractMp3(m_info.path, "/dev/full").status, flv::JobStatus::WriteFailed);
    EXPECT_EQ(m_info.ExtractAudio("/dev/null"), 1);
}

TEST_F(ExtractFiles, PipeIsWrittenDirectly)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The payloads fit in the pipe's buffer, so the write does not block.
    std::string path = "/proc/self/fd/" + std::to_string(fds[1]);
    EXPECT_EQ(m_info.ExtractAudio(path), 1);
    close(fds[1]);
    std::string got;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        got.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    EXPECT_EQ(got, Expected());
}

TEST_F(ExtractFiles, MissingInputOrFolderFails)
{
    flv::FlvInfo missing;
    missing.path = m_dir.File("gone.flv");
    EXPECT_EQ(missing.ExtractAudio(m_dir.File("a.mp3")), 0);
    EXPECT_EQ(flv::ExtractMp3(missing.path, m_dir.File("a.mp3")).status,
              flv::JobStatus::CannotOpenInput);
    EXPECT_EQ(flv::ExtractMp3(m_info.path, m_dir.File("no/such/dir/a.mp3")).status,
              flv::JobStatus::CannotCreateOutput);
    EXPECT_EQ(flv::ExtractMp3(m_info.path, m_dir.path()).status,
              flv::JobStatus::CannotCreateOutput);
    EXPECT_EQ(flv::ExtractMp3(m_info.path, "").status, flv::JobStatus::CannotCreateOutput);
    EXPECT_EQ(Names(), (std::vector<std::string>{"in.flv"}));
}

TEST_F(ExtractFiles, NotFlvInputFails)
{
    ASSERT_TRUE(FlvWriter(FlvWriter::Empty{})
                    .Raw({'N', 'O', 'T', 1, 5, 0, 0, 0, 9, 0, 0, 0, 0})
                    .WriteFile(m_dir.File("bad.flv")));
    EXPECT_EQ(flv::ExtractMp3(m_dir.File("bad.flv"), m_dir.File("a.mp3")).status,
              flv::JobStatus::NotFlv);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("a.mp3")));
}

TEST_F(ExtractFiles, AudioThatChangesFormatIsCopiedUpToTheChangeAndSaysSo)
{
    // MP3 and then ADPCM: the ADPCM bytes once went into the .mp3 unsaid.
    FlvWriter w;
    w.Audio(0, 0x2F, kA).Audio(26, 0x2F, kB).Audio(52, 0x1F, kC).Audio(78, 0x1F, kC);
    ASSERT_TRUE(w.WriteFile(m_dir.File("mixed.flv")));
    const flv::JobResult r = flv::ExtractMp3(m_dir.File("mixed.flv"), m_dir.File("mixed.mp3"));
    ASSERT_TRUE(r.ok()) << flv::ReasonText(r);
    const Bytes mp3 = Cat({kA, kB});
    EXPECT_EQ(ReadFileBytes(m_dir.File("mixed.mp3")), std::string(mp3.begin(), mp3.end()));
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0], "audio changes from MP3 to ADPCM, 44100 Hz, stereo at 0.052 s: 2 audio "
                          "tags up to 0.078 s left out");
    Bytes memory;
    EXPECT_EQ(flv::ExtractMp3FromBuffer(w.bytes().data(), w.size(), memory).notes, r.notes);
    EXPECT_EQ(memory, mp3);
}

TEST_F(ExtractFiles, AudioThatIsNotMp3OrNoneIsRefusedAndLeavesNothing)
{
    const struct
    {
        const char* name;
        FlvWriter file;
        flv::JobStatus status;
        const char* reason;
    } cases[] = {
        {"video.flv", FlvWriter().Video(0, 0x12, kC), flv::JobStatus::NoAudio, "no audio"},
        {"adpcm.flv", FlvWriter().Audio(0, 0x1F, kA).Audio(26, 0x2F, kB),
         flv::JobStatus::WrongContainer, "audio is ADPCM, not MP3"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.file.WriteFile(m_dir.File(c.name)));
        flv::FlvInfo info;
        info.path = m_dir.File(c.name);
        EXPECT_EQ(info.ExtractAudio(m_dir.File("out.mp3")), 0) << c.name;
        const flv::JobResult r = flv::ExtractMp3(info.path, m_dir.File("out.mp3"));
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(flv::ReasonText(r), c.reason) << c.name;
        EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.mp3"))) << c.name;
    }
}

TEST_F(ExtractFiles, ACancelledCopyLeavesNoFileAndKeepsTheOneThere)
{
    std::atomic<bool> cancel{true};
    flv::JobControl control;
    control.cancel = &cancel;
    const flv::JobResult r = flv::ExtractMp3(m_info.path, m_dir.File("new.mp3"), control);
    EXPECT_EQ(r.status, flv::JobStatus::Cancelled);
    EXPECT_EQ(flv::ReasonText(r), "cancelled");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("new.mp3")));

    ASSERT_TRUE(flv::ExtractMp3(m_info.path, m_dir.File("old.mp3")).ok());
    const std::string before = ReadFileBytes(m_dir.File("old.mp3"));
    EXPECT_EQ(flv::ExtractMp3(m_info.path, m_dir.File("old.mp3"), control).status,
              flv::JobStatus::Cancelled);
    EXPECT_EQ(ReadFileBytes(m_dir.File("old.mp3")), before);
}

TEST_F(ExtractFiles, RefusingSinkStopsTheCopy)
{
    FlvWriter w;
    w.Audio(0, 0x2F, kA).Audio(0, 0x2F, kB);
    flv::FlvMemorySource source(w.bytes().data(), w.size());
    Bytes buffer(100);
    int calls = 0;
    auto status = flv::CopyMp3Stretch(source, buffer, [&](const std::uint8_t*, std::size_t) {
                      ++calls;
                      return false;
                  }).status;
    EXPECT_EQ(status, flv::JobStatus::WriteFailed);
    EXPECT_EQ(calls, 1);
}

TEST_F(ExtractFiles, PayloadLargerThanTheCopyBuffer)
{
    Bytes big = FlvWriter::Pattern(3 * flv::kCopyBufferSize + 17, 5);
    FlvWriter w;
    w.Audio(0, 0x2F, kB).Audio(26, 0x2F, big).Audio(52, 0x2F, kA);
    ASSERT_TRUE(w.WriteFile(m_dir.File("big.flv")));
    EXPECT_EQ(flv::ExtractMp3(m_dir.File("big.flv"), m_dir.File("big.mp3")).status,
              flv::JobStatus::Ok);
    Bytes expected = Cat({kB, big, kA});
    EXPECT_EQ(ReadFileBytes(m_dir.File("big.mp3")), std::string(expected.begin(), expected.end()));
}

TEST(FlvProbe, FirstAudioTagDecides)
{
    const struct
    {
        const char* name;
        FlvWriter file;
        flv::ScanStatus status;
        bool hasAudio;
        std::uint8_t header;
    } cases[] = {
        {"mp3", FlvWriter().Video(0, 0x12, {1}).Audio(0, 0x2F, {1}).Audio(0, 0xAF, {1}),
         flv::ScanStatus::Accepted, true, 0x2F},
        {"aac first", FlvWriter().Audio(0, 0xAF, {0}).Audio(0, 0x2F, {1}),
         flv::ScanStatus::Accepted, true, 0xAF},
        {"zero header looks again", FlvWriter().Audio(0, 0x00, {1}).Audio(0, 0x2E, {1}),
         flv::ScanStatus::Accepted, true, 0x2E},
        {"only zero headers", FlvWriter().Audio(0, 0x00, {1}), flv::ScanStatus::Accepted, true, 0},
        {"empty audio body", FlvWriter().Tag(8, 0, {}).Video(0, 0x12, {1}),
         flv::ScanStatus::Accepted, false, 0},
        {"no audio", FlvWriter().Video(0, 0x12, {1}), flv::ScanStatus::Accepted, false, 0},
        {"version 2", FlvWriter(FlvWriter::Empty{}).Header(2).Audio(0, 0x2F, {1}),
         flv::ScanStatus::BadVersion, false, 0},
    };
    TempDir dir;
    for (const auto& c : cases) {
        ASSERT_TRUE(c.file.WriteFile(dir.File("p.flv")));
        flv::AudioProbe probe = flv::ProbeFirstAudio(dir.File("p.flv"));
        EXPECT_EQ(probe.scan.status, c.status) << c.name;
        EXPECT_EQ(probe.hasAudio, c.hasAudio) << c.name;
        EXPECT_EQ(probe.audioHeader, c.header) << c.name;
        flv::FlvInfo info;
        if (info.Scan(dir.File("p.flv"))) {
            EXPECT_EQ(info.audioHeader, c.header) << c.name;
        }
    }
    EXPECT_EQ(flv::ProbeFirstAudio(dir.File("missing.flv")).scan.status,
              flv::ScanStatus::CannotOpen);
}

} // namespace
