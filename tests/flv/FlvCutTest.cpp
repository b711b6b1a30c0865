// Files cut while they are read, in this process as in the player: no
// crash, and the walk ends where the file now ends with what it read
// counting. The cuts happen for real: a thread truncates the file at a
// random moment of the scan or copy, many times; and at chosen places just
// ahead of, at and behind a paused walk, where a mapped page is cut inside
// (its tail then reads as zeros) or away (touching it faults).
#include "FlvCutFile.h"

#include "flv/container/FlvTagWalker.h"
#include "flv/facts/FlvInfo.h"
#include "flv/io/FlvFileReader.h"
#include "flv/jobs/AudioExtraction.h"
#include "support/FfmpegFixture.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <unistd.h>

using testsupport::FlvCutFile;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 50;

// Half the cuts leave a few bytes or kilobytes (a file replaced or emptied),
// half fall anywhere in it.
std::size_t PickCut(std::mt19937& rng, std::size_t size, int run)
{
    if (run % 2 == 0)
        return rng() % (1 << 16);
    return rng() % size;
}

// Runs work kRuns times, the file cut at a random moment of each run (up to
// a little past how long an uncut run takes), and hands each outcome to
// check; returns how many runs saw the cut.
template <typename Work, typename Check>
int RaceCuts(const FlvCutFile& file, const std::string& path, Work work, Check check)
{
    // How long an uncut run takes, once the caches are warm.
    Clock::duration whole = Clock::duration::max();
    for (int k = 0; k < 3; ++k) {
        auto begin = Clock::now();
        auto result = work();
        whole = std::min(whole, Clock::now() - begin);
        check(result, file.size());
    }
    std::mt19937 rng(12345);
    int saw = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::size_t cut = PickCut(rng, file.size(), run);
        auto delay = whole * static_cast<double>(rng() % 1300) / 1000.0;
        auto start = Clock::now();
        std::thread cutter([&] {
            std::this_thread::sleep_until(start + delay);
            EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(cut)), 0);
        });
        bool cutSeen = check(work(), cut);
        cutter.join();
        saw += cutSeen;
        EXPECT_TRUE(file.Restore(path, cut));
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "run " << run << ", cut at " << cut;
            break;
        }
    }
    return saw;
}

TEST(FlvCut, ScanOfAFileCutWhileItIsReadCountsWhatWasRead)
{
    FlvCutFile file(240000);
    TempDir dir;
    std::string path = dir.File("cut.flv");
    ASSERT_TRUE(file.Write(path));
    int saw = RaceCuts(
        file, path,
        [&] {
            flv::FlvInfo info;
            EXPECT_TRUE(info.ScanFile(path).accepted());
            return info;
        },
        [&](const flv::FlvInfo& info, std::size_t cut) {
            EXPECT_TRUE(file.IsScanOfCut(info, cut));
            return info.fileSize != static_cast<std::int64_t>(file.size());
        });
    // Most cuts land before the scan ends; were none seen, nothing was tried.
    EXPECT_GE(saw, 5);
}

TEST(FlvCut, CopyOfAFileCutWhileItIsReadHoldsWhatWasRead)
{
    FlvCutFile file(240000);
    TempDir dir;
    std::string path = dir.File("cut.flv");
    std::string out = dir.File("cut.mp3");
    ASSERT_TRUE(file.Write(path));
    const std::string whole = file.AudioOf(file.size());
    int saw = RaceCuts(
        file, path, [&] { return flv::ExtractMp3(path, out); },
        [&](const flv::JobResult& r, std::size_t cut) {
            EXPECT_TRUE(r.ok()) << flv::ReasonText(r);
            std::string audio = ReadFileBytes(out);
            EXPECT_TRUE(file.IsAudioOfCut(audio, cut));
            return audio.size() != whole.size();
        });
    EXPECT_GE(saw, 5);
}

struct WalkOutcome
{
    std::size_t tags = 0;
    std::string audio;
};

// Walks `before` tags, cuts the file to `cut` bytes, and walks on to the
// end, copying every audio body as extraction does.
WalkOutcome WalkAcrossCut(const std::string& path, bool map, std::size_t before, std::size_t cut)
{
    WalkOutcome o;
    flv::FlvFileReader reader(map);
    EXPECT_TRUE(reader.Open(path));
    EXPECT_EQ(reader.mapped(), map);
    flv::FlvTagWalker walker(reader);
    EXPECT_TRUE(walker.Begin().accepted());
    flv::TagHeader tag;
    while (walker.Next(tag)) {
        if (tag.tagType == flv::kTagAudio) {
            walker.SkipBody(1);
            std::string body(walker.BodyLeft(), '\0');
            std::size_t n =
                walker.ReadBody(reinterpret_cast<std::uint8_t*>(body.data()), body.size());
            o.audio.append(body, 0, n);
        }
        if (++o.tags == before) {
            EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(cut)), 0);
        }
    }
    EXPECT_FALSE(reader.Failed());
    return o;
}

TEST(FlvCut, WalkEndsWhereTheFileNowEnds)
{
    FlvCutFile file(20000);
    TempDir dir;
    std::string path = dir.File("cut.flv");
    ASSERT_TRUE(file.Write(path));
    const std::size_t before = 10001; // the walk stops after an audio tag
    const std::size_t next = file.PrefixOf(before);
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pageEnd = (next / page + 1) * page;
    // Where the cut falls, from the next header on: behind it, inside it,
    // inside the body after it, at and past the end of the page it is in.
    const std::size_t cuts[] = {1000,        next - page, next - 5,    next,           next + 1,
                                next + 10,   next + 11,   next + 12,   next + 20,      next + 400,
                                pageEnd - 1, pageEnd,     pageEnd + 7, next + 5 * page};
    for (bool map : {true, false}) {
        for (std::size_t cut : cuts) {
            ASSERT_TRUE(file.Restore(path, 0));
            WalkOutcome got = WalkAcrossCut(path, map, before, cut);
            // What was read counts; from the cut on, the cut file's rules.
            std::size_t heldTags = file.HeadersIn(cut);
            std::size_t end = std::max(cut, next);
            if (map) {
                // Every byte after the cut is read after it.
                EXPECT_EQ(got.tags, std::max(before, heldTags)) << "cut at " << cut;
                EXPECT_TRUE(got.audio == file.AudioOf(end)) << "cut at " << cut;
            } else {
                // The buffer may hold more, read before the cut.
                EXPECT_GE(got.tags, std::max(before, heldTags)) << "cut at " << cut;
                EXPECT_TRUE(file.IsAudioOfCut(got.audio, end)) << "cut at " << cut;
            }
        }
    }
}

TEST(FlvCut, ScanOfAFileCutBeforeItIsOpenedIsThatOfTheCutFile)
{
    FlvCutFile file(5000);
    TempDir dir;
    std::string path = dir.File("cut.flv");
    ASSERT_TRUE(file.Write(path));
    ASSERT_EQ(truncate(path.c_str(), 333333), 0);
    flv::FlvInfo info;
    ASSERT_TRUE(info.ScanFile(path).accepted());
    flv::FlvInfo want = file.ScanOf(333333);
    EXPECT_EQ(info.durationMs, want.durationMs);
    EXPECT_EQ(info.fileSize, 333333);
    EXPECT_TRUE(file.IsScanOfCut(info, 333333));
}

} // namespace
