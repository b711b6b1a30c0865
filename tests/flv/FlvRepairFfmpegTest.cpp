// The repaired copy of real files, as other players read it: ffprobe reads
// every packet of the copy, the same packets as of the damaged file's
// readable part, and ffmpeg and mpv seek to 90 % through the copy's index
// instead of reading it from the start.
#include "FactsFixtures.h"

#include "flv/check/CheckReport.h"
#include "flv/jobs/FlvRepair.h"
#include "support/FfmpegFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/stat.h>

using factsfixtures::Bytes;
using factsfixtures::TagOffsets;
using testsupport::FlvWriter;
using testsupport::RunFfmpeg;
using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

// Packets ffprobe reads of each stream: "video audio".
std::string CountPackets(const std::string& file)
{
    auto r = RunProcess({"ffprobe", "-v", "error", "-count_packets", "-show_entries",
                         "stream=codec_type,nb_read_packets", "-of", "csv=p=0", file});
    std::string counts;
    for (const char* type : {"video,", "audio,"}) {
        std::size_t at = r.out.find(type);
        counts += at == std::string::npos ? "-" : r.out.substr(at, r.out.find('\n', at) - at);
        counts += " ";
    }
    return counts;
}

std::uint64_t FileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    ASSERT_TRUE(FlvWriter(FlvWriter::Empty{}).Raw(bytes).WriteFile(path));
}

class RepairedRealFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Eight seconds of H.264 with a key frame a second, and AAC: about
        // 3 MB, several times what a player reads to learn the streams.
        auto made = RunFfmpeg({"-f",
                               "lavfi",
                               "-i",
                               "testsrc2=size=640x360:rate=25:duration=8",
                               "-f",
                               "lavfi",
                               "-i",
                               "sine=frequency=440:duration=8",
                               "-c:v",
                               "libx264",
                               "-preset",
                               "ultrafast",
                               "-b:v",
                               "3M",
                               "-pix_fmt",
                               "yuv420p",
                               "-g",
                               "25",
                               "-c:a",
                               "aac",
                               "-f",
                               "flv",
                               m_dir.File("clip.flv")});
        ASSERT_TRUE(made.ok()) << made.err;
        const std::string bytes = testsupport::ReadFileBytes(m_dir.File("clip.flv"));
        m_clip.assign(bytes.begin(), bytes.end());
    }
    std::string Repair(const Bytes& in, const std::string& name)
    {
        WriteBytes(m_dir.File(name + ".flv"), in);
        const flv::JobResult r =
            flv::RepairFile(m_dir.File(name + ".flv"), m_dir.File(name + ".fixed.flv"));
        EXPECT_TRUE(r.ok());
        const flv::CheckReport check = flv::CheckFile(m_dir.File(name + ".fixed.flv"));
        EXPECT_TRUE(check.sound()) << (check.findings.empty() ? "" : check.findings[0].detail);
        return m_dir.File(name + ".fixed.flv");
    }

    TempDir m_dir;
    Bytes m_clip;
};

TEST_F(RepairedRealFile, ACutDownloadKeepsEveryWholePacket)
{
    for (int percent : {37, 63, 91}) {
        const std::uint64_t cut = m_clip.size() * percent / 100;
        Bytes in(m_clip.begin(), m_clip.begin() + static_cast<std::ptrdiff_t>(cut));
        // The readable part: up to the end of the last whole tag.
        std::uint64_t whole = 13;
        for (std::uint64_t at : TagOffsets(m_clip)) {
            const std::uint64_t end =
                at + 11 + (m_clip[at + 1] << 16 | m_clip[at + 2] << 8 | m_clip[at + 3]) + 4;
            if (end <= cut)
                whole = end;
        }
        Bytes readable(m_clip.begin(), m_clip.begin() + static_cast<std::ptrdiff_t>(whole));
        WriteBytes(m_dir.File("readable.flv"), readable);
        const std::string fixed = Repair(in, "cut");
        EXPECT_EQ(CountPackets(fixed), CountPackets(m_dir.File("readable.flv"))) << percent;
    }
}

TEST_F(RepairedRealFile, ABrokenTagInTheMiddleCostsOnlyThatTag)
{
    // ffmpeg itself stops reading at a DataSize that points into garbage.
    const std::vector<std::uint64_t> tags = TagOffsets(m_clip);
    std::uint64_t audio = 0;
    for (std::size_t k = tags.size() / 2; k < tags.size() && !audio; ++k)
        if (m_clip[tags[k]] == 8)
            audio = tags[k];
    ASSERT_NE(audio, 0u);
    Bytes in = m_clip;
    in[audio + 1] = 0x7F;
    const std::string fixed = Repair(in, "broken");
    const std::string whole = CountPackets(m_dir.File("clip.flv"));
    std::smatch counts;
    ASSERT_TRUE(std::regex_match(whole, counts, std::regex(R"(video,(\d+) audio,(\d+) )")));
    EXPECT_EQ(CountPackets(fixed), "video," + counts[1].str() + " audio," +
                                       std::to_string(std::stoi(counts[2].str()) - 1) + " ");
}

// Bytes ffmpeg reads to decode the first picture at 90 % of the file.
std::uint64_t BytesReadToSeek(const std::string& file)
{
    auto r = RunProcess({"ffmpeg", "-hide_banner", "-nostdin", "-v", "debug", "-ss", "7.2", "-i",
                         file, "-frames:v", "1", "-f", "null", "-"});
    std::smatch m;
    const std::regex statistics(R"(\[AVIOContext @ [^\]]*\] Statistics: (\d+) bytes read)");
    return std::regex_search(r.err, m, statistics) ? std::stoull(m[1].str()) : 0;
}

TEST_F(RepairedRealFile, FfmpegSeeksThroughTheIndex)
{
    const std::string fixed = Repair(m_clip, "seek");
    const std::uint64_t size = FileSize(fixed);
    // Without an index ffmpeg reads up to the place; with it, it jumps there.
    EXPECT_GT(BytesReadToSeek(m_dir.File("clip.flv")), size * 8 / 10);
    const std::uint64_t read = BytesReadToSeek(fixed);
    EXPECT_GT(read, 0u);
    EXPECT_LT(read, size / 2);
}

// Where mpv's stream seeks once it was asked to start at 90 %.
std::vector<std::uint64_t> MpvSeeks(const std::string& file, int& exitCode)
{
    auto r = RunProcess({"mpv", "--no-config", "--vo=null", "--ao=null", "--cache=no",
                         "--start=90%", "--frames=1", "--msg-level=all=debug", file});
    exitCode = r.exitCode;
    std::vector<std::uint64_t> targets;
    const std::string& log = r.out + r.err;
    const std::size_t from = log.find("execute seek");
    if (from == std::string::npos)
        return targets;
    const std::regex seek(R"(stream level seek from \d+ to (\d+))");
    for (std::sregex_iterator it(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), seek),
         end;
         it != end; ++it)
        targets.push_back(std::stoull((*it)[1].str()));
    return targets;
}

TEST_F(RepairedRealFile, MpvSeeksThroughTheIndex)
{
    const std::string fixed = Repair(m_clip, "mpv");
    const std::uint64_t size = FileSize(fixed);
    int exitCode = -1;
    // Without an index mpv goes back to the last place it knows, near the
    // start, and reads on from there.
    const std::vector<std::uint64_t> before = MpvSeeks(m_dir.File("clip.flv"), exitCode);
    ASSERT_FALSE(before.empty());
    EXPECT_LT(before.front(), size / 2);
    const std::vector<std::uint64_t> after = MpvSeeks(fixed, exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(after.empty());
    for (std::uint64_t target : after)
        EXPECT_GT(target, size * 7 / 10);
}

} // namespace

namespace {

// The times of a stream's packets as ffprobe reads them, in ms.
std::vector<long> PacketTimes(const std::string& file, const char* stream)
{
    auto r = RunProcess({"ffprobe", "-v", "error", "-select_streams", stream, "-show_entries",
                         "packet=pts_time", "-of", "csv=p=0", file});
    std::vector<long> times;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            times.push_back(std::lround(std::stod(line) * 1000));
    return times;
}

std::string MakeClip(TempDir& dir, const std::string& name, const char* size)
{
    const std::string path = dir.File(name);
    auto made = RunFfmpeg({"-f",       "lavfi",
                           "-i",       std::string("testsrc2=size=") + size + ":rate=25:duration=2",
                           "-f",       "lavfi",
                           "-i",       "sine=frequency=440:duration=2",
                           "-c:v",     "libx264",
                           "-preset",  "ultrafast",
                           "-g",       "25",
                           "-pix_fmt", "yuv420p",
                           "-c:a",     "aac",
                           "-f",       "flv",
                           path});
    EXPECT_TRUE(made.ok()) << made.err;
    return path;
}

std::string Notes(const flv::JobResult& r)
{
    std::string text;
    for (const std::string& n : r.notes)
        text += n + "\n";
    return text;
}

TEST(RepairedJoinedFiles, TheSecondFileGoesOnAfterTheFirst)
{
    TempDir dir;
    const std::string a = MakeClip(dir, "a.flv", "320x240");
    const std::string wide = MakeClip(dir, "wide.flv", "640x360");
    const std::string bytesA = testsupport::ReadFileBytes(a);
    const std::vector<long> videoA = PacketTimes(a, "v"), audioA = PacketTimes(a, "a");
    ASSERT_FALSE(videoA.empty());
    ASSERT_FALSE(audioA.empty());
    for (const auto& [second, differs] :
         std::vector<std::pair<std::string, bool>>{{a, false}, {wide, true}}) {
        const std::string both = dir.File("both.flv"), fixed = dir.File("fixed.flv");
        const std::string bytes = bytesA + testsupport::ReadFileBytes(second);
        WriteBytes(both, Bytes(bytes.begin(), bytes.end()));
        // The join is damage: the second file's header and its times going back.
        EXPECT_TRUE(flv::CheckFile(both).damaged());
        const flv::JobResult r = flv::RepairFile(both, fixed);
        ASSERT_TRUE(r.ok());
        const std::string notes = Notes(r);
        EXPECT_NE(notes.find("2 files joined end to end made one"), std::string::npos) << notes;
        EXPECT_NE(notes.find("1 end of sequence before a joined file dropped"), std::string::npos)
            << notes;
        EXPECT_EQ(notes.find("keeps its own sequence header") != std::string::npos, differs)
            << notes;
        EXPECT_TRUE(flv::CheckFile(fixed).sound());

        // ffprobe reads both files' packets, the second's after the first's
        // end (the later of the two tracks' ends), in step.
        const std::vector<long> video = PacketTimes(fixed, "v"), audio = PacketTimes(fixed, "a");
        const std::vector<long> videoB = PacketTimes(second, "v"),
                                audioB = PacketTimes(second, "a");
        ASSERT_EQ(video.size(), videoA.size() + videoB.size());
        ASSERT_EQ(audio.size(), audioA.size() + audioB.size());
        const long shift = audio[audioA.size()] - audioB[0];
        EXPECT_GE(shift, videoA.back() + 40);
        EXPECT_GE(shift, audioA.back() + 23);
        EXPECT_LE(shift, std::max(videoA.back() + 40, audioA.back() + 24));
        for (std::size_t k = 0; k < videoB.size(); ++k)
            ASSERT_EQ(video[videoA.size() + k], videoB[k] + shift) << k;
        for (std::size_t k = 0; k < audioB.size(); ++k)
            ASSERT_EQ(audio[audioA.size() + k], audioB[k] + shift) << k;

        // Every picture decodes, the second file's at its own size.
        auto decoded = RunProcess({"ffmpeg", "-v", "error", "-i", fixed, "-f", "null", "-"});
        EXPECT_EQ(decoded.exitCode, 0);
        EXPECT_EQ(decoded.err, "");
        auto widths = RunProcess({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                                  "frame=width", "-of", "csv=p=0", fixed});
        EXPECT_EQ(widths.out.find("640") != std::string::npos, differs) << widths.out;
    }
}

} // namespace
