// The files the world makes, damaged in the middle, through every command
// that walks the tags: info, extract-audio and remux each find the tags
// again after the damage, count or say what they stepped over, and keep the
// rest of the file.
#include "support/FfmpegFixture.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>

using testsupport::ProcessResult;
using testsupport::ReadFileBytes;
using testsupport::RunFfmpeg;
using testsupport::RunProcess;
using testsupport::TempDir;
using tooltest::Tool;

namespace {

std::uint32_t U24(const std::string& b, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(b[at])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 1])) << 8) | std::uint8_t(b[at + 2]);
}

// Where each tag of a sound file starts, and its type.
std::vector<std::pair<std::size_t, int>> Tags(const std::string& b)
{
    std::vector<std::pair<std::size_t, int>> tags;
    for (std::size_t at = 13; at + 11 <= b.size(); at += 11 + U24(b, at + 1) + 4)
        tags.emplace_back(at, std::uint8_t(b[at]));
    return tags;
}

// The first tag of a type at or after the middle of the file.
std::size_t MiddleTag(const std::string& b, int type)
{
    for (const auto& [at, t] : Tags(b))
        if (at >= b.size() / 2 && t == type)
            return at;
    return 0;
}

std::map<std::string, std::string> Fields(const std::string& out)
{
    std::map<std::string, std::string> f;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (auto eq = line.find('='); eq != std::string::npos)
            f[line.substr(0, eq)] = line.substr(eq + 1);
    return f;
}

double ProbedSeconds(const std::string& file)
{
    ProcessResult r = RunProcess(
        {"ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", file});
    return r.exitCode == 0 ? std::atof(r.out.c_str()) : -1;
}

class UzerazFlvDamage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_clip = m_dir.File("clip.flv");
        ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=6", "-f",
                               "lavfi", "-i", "sine=frequency=440:duration=6", "-c:v", "flv",
                               "-c:a", "libmp3lame", "-ar", "22050", "-ac", "1", m_clip})
                        .ok());
        m_bytes = ReadFileBytes(m_clip);
        m_whole = Fields(Tool({"info", m_clip}).out);
        ASSERT_EQ(m_whole["totalFrames"], "150");
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::string path = m_dir.File(name);
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    TempDir m_dir;
    std::string m_clip;
    std::string m_bytes;
    std::map<std::string, std::string> m_whole;
};

struct DamageCase
{
    const char* name;
    // The damaged bytes, and how many of them hold no good tag.
    std::string (*damage)(const std::string& whole, std::size_t& skipped);
    int framesLost; // pictures inside the damage
    bool twice;     // the file holds the clip twice
};

const DamageCase kCases[] = {
    {"FlippedDataSizeByte",
     [](const std::string& whole, std::size_t& skipped) {
         // An audio tag's DataSize 8 MiB larger: past the end of the file.
         std::string b = whole;
         const std::size_t at = MiddleTag(b, 8);
         b[at + 1] = char(std::uint8_t(b[at + 1]) ^ 0x80);
         skipped = 11 + U24(whole, at + 1) + 4;
         return b;
     },
     0, false},
    {"ThousandBytesOfGarbage",
     [](const std::string& whole, std::size_t& skipped) {
         const std::size_t at = MiddleTag(whole, 9);
         std::string garbage;
         for (int i = 0; i < 1000; ++i)
             garbage.push_back(char(0x80 | ((i * 37) & 0x7F)));
         skipped = 1000;
         return whole.substr(0, at) + garbage + whole.substr(at);
     },
     0, false},
    {"TwoFilesJoinedByCat",
     [](const std::string& whole, std::size_t& skipped) {
         skipped = 13; // the second file's header and PreviousTagSize0
         return whole + whole;
     },
     0, true},
};

TEST_F(UzerazFlvDamage, EveryCommandFindsTheTagsAgain)
{
    for (const DamageCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::size_t skipped = 0;
        const std::string file = Write(std::string(c.name) + ".flv", c.damage(m_bytes, skipped));

        ProcessResult info = Tool({"info", file});
        EXPECT_EQ(info.exitCode, 0);
        auto f = Fields(info.out);
        const int frames = std::stoi(m_whole["totalFrames"]) * (c.twice ? 2 : 1) - c.framesLost;
        EXPECT_EQ(f["totalFrames"], std::to_string(frames));
        EXPECT_EQ(f["skippedBytes"], std::to_string(skipped));
        // The audio rate stays that of the audio (a DataSize counted past the
        // end made it megabits).
        if (!c.twice) {
            EXPECT_NEAR(std::stod(f["audioBitRate"]), std::stod(m_whole["audioBitRate"]),
                        std::stod(m_whole["audioBitRate"]) * 0.05);
        }

        const std::string mp3 = m_dir.File(std::string(c.name) + ".mp3");
        ProcessResult audio = Tool({"extract-audio", file, mp3});
        EXPECT_EQ(audio.exitCode, 0) << audio.err;
        EXPECT_NE(audio.err.find("stepped over " + std::to_string(skipped) + " bytes of damage"),
                  std::string::npos)
            << audio.err;
        // Only MP3 frames: the copy decodes to the clip's length.
        EXPECT_NEAR(testsupport::DecodedAudioSeconds(mp3), c.twice ? 12.0 : 6.0, 0.2);

        if (!c.twice) {
            const std::string mkv = m_dir.File(std::string(c.name) + ".mkv");
            ProcessResult remux = Tool({"remux", file, mkv});
            EXPECT_EQ(remux.exitCode, 0) << remux.err;
            EXPECT_NE(remux.err.find("stepped over"), std::string::npos) << remux.err;
            EXPECT_NEAR(ProbedSeconds(mkv), 6.0, 0.2);
        }
    }
}

TEST_F(UzerazFlvDamage, SixSecondsAtTwentyFiveReadAsSuch)
{
    // Video only: 150 pictures 40 ms apart, the last lasting to 6 s, as
    // ffprobe has it.
    const std::string video = m_dir.File("video.flv");
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=6", "-c:v",
                           "flv", video})
                    .ok());
    auto f = Fields(Tool({"info", video}).out);
    EXPECT_EQ(f["durationMs"], "6000");
    EXPECT_EQ(f["frameRate100"], "2500");
    EXPECT_NEAR(ProbedSeconds(video), 6.0, 0.001);
    auto texts = Fields(Tool({"info", "--texts", video}).out);
    EXPECT_EQ(texts["duration"], "00:06.000");
    EXPECT_EQ(texts["video_framerate"], "25.00");
}

TEST_F(UzerazFlvDamage, ATrailingScriptTagLeavesTheDuration)
{
    // An onCuePoint at time 0 after the last packet.
    std::string body = std::string("\x02\x00\x0A", 3) + "onCuePoint" + std::string("\x05", 1);
    std::string tag = std::string("\x12", 1) + char(0) + char(0) + char(body.size()) +
                      std::string(7, '\0') + body;
    const std::uint32_t size = static_cast<std::uint32_t>(tag.size());
    tag += std::string{char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
    const std::string file = Write("cue.flv", m_bytes + tag);
    auto f = Fields(Tool({"info", file}).out);
    EXPECT_EQ(f["durationMs"], m_whole["durationMs"]);
    EXPECT_EQ(f["audioBitRate"], m_whole["audioBitRate"]);
    EXPECT_EQ(f.count("skippedBytes"), 0u);
    EXPECT_GE(std::stoi(f["durationMs"]), 6000);
}

} // namespace

namespace {

std::vector<double> VideoTimes(const std::string& file)
{
    ProcessResult r = RunProcess({"ffprobe", "-v", "error", "-select_streams", "v", "-show_entries",
                                  "packet=pts_time", "-of", "csv=p=0", file});
    std::vector<double> times;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            times.push_back(std::stod(line));
    return times;
}

} // namespace

TEST_F(UzerazFlvDamage, TheCopiesTakeTheTimesFixWouldGive)
{
    // Two files joined by cat: the copy holds the second after the first,
    // as fix's copy does; --as-is keeps the file's own times, which start again.
    const std::string joined = Write("joined.flv", m_bytes + m_bytes);
    const std::string mended = m_dir.File("joined.mkv"), own = m_dir.File("joined.own.mkv");
    ASSERT_EQ(Tool({"remux", joined, mended}).exitCode, 0);
    ASSERT_EQ(Tool({"remux", "--as-is", joined, own}).exitCode, 0);
    const std::string fixed = m_dir.File("joined.fixed.flv");
    ASSERT_EQ(Tool({"fix", joined, fixed}).exitCode, 0);
    const std::vector<double> times = VideoTimes(mended), ownTimes = VideoTimes(own);
    ASSERT_EQ(times.size(), 300u);
    ASSERT_EQ(ownTimes.size(), 300u);
    EXPECT_EQ(times, VideoTimes(fixed));
    EXPECT_GT(times[150], times[149] + 0.039);
    EXPECT_LT(times[150], times[149] + 0.2);
    EXPECT_LT(ownTimes[150], ownTimes[149] + 0.01); // made to step up by the least

    // ADPCM whose tags from 3 s on say 20 s later, while the pictures go
    // on: the decoded copy fills no 20 s of silence unless told to keep them.
    const std::string adpcm = m_dir.File("adpcm.flv");
    ASSERT_TRUE(RunFfmpeg({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=6", "-f",
                           "lavfi", "-i", "sine=frequency=440:duration=6", "-c:v", "flv", "-c:a",
                           "adpcm_swf", "-ar", "22050", "-ac", "1", adpcm})
                    .ok());
    std::string bytes = ReadFileBytes(adpcm);
    for (const auto& [at, type] : Tags(bytes)) {
        const std::uint32_t ms = U24(bytes, at + 4);
        if (type != 8 || ms < 3000)
            continue;
        const std::uint32_t later = ms + 20000;
        bytes[at + 4] = char(later >> 16);
        bytes[at + 5] = char(later >> 8);
        bytes[at + 6] = char(later);
    }
    const std::string jumped = Write("jumped.flv", bytes);
    const std::string wav = m_dir.File("jumped.wav"), ownWav = m_dir.File("jumped.own.wav");
    ASSERT_EQ(Tool({"extract-audio", jumped, wav}).exitCode, 0);
    ASSERT_EQ(Tool({"extract-audio", jumped, ownWav, "--as-is"}).exitCode, 0);
    EXPECT_NEAR(ProbedSeconds(wav), ProbedSeconds(adpcm), 0.1);
    EXPECT_NEAR(ProbedSeconds(ownWav), ProbedSeconds(adpcm) + 20, 0.3);
    // The core's own containers take the option too, and it is no other.
    EXPECT_EQ(Tool({"extract-audio", "--as-is", m_clip, m_dir.File("clip.mp3")}).exitCode, 0);
    EXPECT_EQ(Tool({"extract-audio", "--as-was", m_clip, m_dir.File("x.mp3")}).exitCode, 2);
}
