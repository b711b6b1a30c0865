// The repaired copy: every kind of damage mended so that the damage report
// finds nothing in it, what a sound file holds kept byte for byte, and the
// copy's own metadata and keyframe index.
#include "AllocationCount.h"
#include "DamageCases.h"
#include "FactsFixtures.h"

#include "flv/check/CheckReport.h"
#include "flv/jobs/FlvRepair.h"
#include "support/FfmpegFixture.h"

#include <atomic>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace amf0bytes;
using factsfixtures::Bytes;
using factsfixtures::Check;
using factsfixtures::Describe;
using factsfixtures::SoundClip;
using factsfixtures::TagOffsets;
using testsupport::FlvWriter;
using testsupport::TempDir;

namespace {

Bytes ToBytesOf(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

struct Repaired
{
    flv::JobResult result;
    flv::RepairCounts counts;
    Bytes out;
};

Repaired Repair(const Bytes& in)
{
    Repaired r;
    r.result = flv::RepairBuffer(in.data(), in.size(), r.out, &r.counts);
    return r;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    return text;
}

struct Tag
{
    std::uint8_t type;
    std::uint32_t ms;
    Bytes body;
    std::uint64_t offset;
};

// The tags of a well-formed file.
std::vector<Tag> Tags(const Bytes& file)
{
    std::vector<Tag> tags;
    for (std::uint64_t at : TagOffsets(file)) {
        const std::uint32_t size = file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3];
        const std::uint32_t ms = std::uint32_t(file[at + 7]) << 24 | file[at + 4] << 16 |
                                 file[at + 5] << 8 | file[at + 6];
        tags.push_back({file[at], ms,
                        Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 11),
                              file.begin() + static_cast<std::ptrdiff_t>(at + 11 + size)),
                        at});
    }
    return tags;
}

class Mended : public ::testing::TestWithParam<damagecases::Damage>
{
};

TEST_P(Mended, TheCopyIsSound)
{
    const damagecases::Damage& d = GetParam();
    Bytes file = SoundClip().bytes();
    d.damage(file, TagOffsets(file));
    const Repaired r = Repair(file);
    ASSERT_TRUE(r.result.ok());
    const flv::CheckReport report = Check(r.out);
    if (d.kept.empty()) {
        EXPECT_TRUE(report.sound()) << Describe(report);
    } else {
        EXPECT_FALSE(report.damaged()) << Describe(report);
        std::uint64_t expected = 0;
        for (const auto& [kind, count] : d.kept) {
            EXPECT_EQ(report.counts[std::size_t(kind)], count) << Describe(report);
            expected += count;
        }
        EXPECT_EQ(report.totalFindings, expected) << Describe(report);
    }
    EXPECT_NE(Lines(r.result.notes).find(std::string(d.mend) + "\n"), std::string::npos)
        << Lines(r.result.notes);
    // A copy of the copy is the same copy.
    EXPECT_EQ(Repair(r.out).out, r.out);
}

INSTANTIATE_TEST_SUITE_P(Flv, Mended, ::testing::ValuesIn(damagecases::DamageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlvRepair, ASoundFileKeepsEveryTagAndItsOwnProperties)
{
    const FlvWriter in = SoundClip(60, {{"title", Str("A day at the sea")},
                                        {"creator", Str("K.")},
                                        {"canSeekToEnd", Bool(true)},
                                        {"duration", Num(99)}});
    const Repaired r = Repair(in.bytes());
    ASSERT_TRUE(r.result.ok());
    EXPECT_EQ(r.result.notes,
              std::vector<std::string>{
                  "onMetaData written from the measured values, with 3 key frames in its index"});
    EXPECT_EQ(r.counts.tagsKept, 120u);
    EXPECT_EQ(r.counts.tagsDropped, 1u); // the old onMetaData
    EXPECT_EQ(r.counts.bytesWritten, r.out.size());

    // The same tags, bodies and timestamps after the new metadata.
    const std::vector<Tag> before = Tags(in.bytes()), after = Tags(r.out);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].type, 18);
    for (std::size_t k = 1; k < after.size(); ++k) {
        EXPECT_EQ(after[k].type, before[k].type) << k;
        EXPECT_EQ(after[k].ms, before[k].ms) << k;
        EXPECT_EQ(after[k].body, before[k].body) << k;
    }
    EXPECT_EQ(r.out[4], 0x05);

    const flv::CheckReport report = Check(r.out);
    ASSERT_TRUE(report.sound()) << Describe(report);
    const flv::FlvMetaData& m = report.facts.declared;
    EXPECT_EQ(m.Number("filesize"), static_cast<double>(r.out.size()));
    EXPECT_EQ(m.Number("width"), 320);
    EXPECT_EQ(m.Number("height"), 240);
    EXPECT_EQ(m.Number("framerate"), 25);
    EXPECT_EQ(m.Number("videocodecid"), 2);
    EXPECT_EQ(m.Number("audiocodecid"), 2);
    EXPECT_EQ(m.Boolean("stereo"), true);
    EXPECT_EQ(m.Boolean("hasKeyframes"), true);
    // The measured end: the last frame at 2.36 s and its 40 ms.
    EXPECT_EQ(m.Number("duration"), 2.4);
    // The properties it does not measure are kept; stale ones are not.
    auto kept = [&](const char* name) {
        for (const auto& p : m.properties)
            if (p.name == name)
                return true;
        return false;
    };
    EXPECT_TRUE(kept("title"));
    EXPECT_TRUE(kept("creator"));
    EXPECT_FALSE(kept("canSeekToEnd"));
    // The index names the copy's key frames, at their times.
    ASSERT_TRUE(m.keyframes.wellFormed);
    ASSERT_EQ(m.keyframes.filepositions.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const Tag& key = after[1 + 50 * k];
        EXPECT_EQ(m.keyframes.filepositions[k], static_cast<double>(key.offset));
        EXPECT_EQ(m.keyframes.times[k], key.ms / 1000.0);
        EXPECT_EQ(key.body[0], 0x12);
    }
}

TEST(FlvRepair, TheTimelineIsMadeWhole)
{
    // Two recordings back to back: the second starts again at 0.
    FlvWriter in;
    factsfixtures::AppendClip(in, 50, 25);
    factsfixtures::AppendClip(in, 50, 25);
    const Repaired r = Repair(in.bytes());
    ASSERT_TRUE(r.result.ok());
    EXPECT_TRUE(Check(r.out).sound()) << Describe(Check(r.out));
    std::uint32_t lastVideo = 0;
    for (const Tag& t : Tags(r.out)) {
        if (t.type != 9)
            continue;
        EXPECT_GE(t.ms, lastVideo);
        EXPECT_LE(t.ms, lastVideo + 40);
        lastVideo = t.ms;
    }
    EXPECT_EQ(lastVideo, 99 * 40);

    // A single stray timestamp is set right alone.
    Bytes stray = SoundClip().bytes();
    const std::uint64_t at = TagOffsets(stray)[40]; // audio at 0.76 s
    stray[at + 5] = 0;                              // 760 = 0x02F8: now 0x0200 = 512
    stray[at + 6] = 0;
    const std::vector<Tag> fixed = Tags(Repair(stray).out);
    const std::vector<Tag> sound = Tags(SoundClip().bytes());
    ASSERT_EQ(fixed.size(), sound.size());
    for (std::size_t k = 1; k < fixed.size(); ++k)
        EXPECT_EQ(fixed[k].ms, sound[k].ms) << k;
}

TEST(FlvRepair, PassesTheMetadataOnWithoutACopyOfEachKey)
{
    // 200 000 properties of no name: the copy keeps them, as it keeps a
    // title, but holds no record of each on the way (that took a hundred
    // times the tag).
    constexpr std::uint32_t kKeys = 200000;
    Bytes body = factsfixtures::MetaDataBody({{"title", Str("keys")}});
    body.resize(body.size() - 3); // the end of the array goes after the keys
    for (std::uint32_t k = 0; k < kKeys; ++k)
        body.insert(body.end(), {0, 0, 6});
    body.insert(body.end(), {0, 0, 9});
    FlvWriter in;
    in.Tag(18, 0, body);
    factsfixtures::AppendClip(in, 25, 25);
    std::vector<std::uint8_t> out;
    std::size_t allocated = 0;
    {
        AllocationCount count;
        ASSERT_TRUE(flv::RepairBuffer(in.bytes().data(), in.size(), out).ok());
        allocated = count.bytes();
    }
    EXPECT_LT(allocated, 24 * body.size());
    const flv::CheckReport report = Check(out);
    ASSERT_TRUE(report.sound()) << Describe(report);
    std::size_t nameless = 0;
    bool title = false;
    for (const auto& p : report.facts.declared.properties) {
        nameless += p.name.empty();
        title = title || (p.name == "title" && p.value == ToBytesOf(Str("keys")));
    }
    EXPECT_EQ(nameless, kKeys);
    EXPECT_TRUE(title);
}

TEST(FlvRepair, AnIndexTooLargeForItsTagIsThinned)
{
    // 600 000 key frames of one byte each: more than an index entry each fits.
    FlvWriter in;
    for (std::uint32_t k = 0; k < 600000; ++k)
        in.Tag(9, k, {0x12, 0});
    const Repaired r = Repair(in.bytes());
    ASSERT_TRUE(r.result.ok());
    EXPECT_LE(r.counts.keyFramesIndexed, 500000u);
    EXPECT_GE(r.counts.keyFramesIndexed, 250000u);
    const flv::CheckReport report = Check(r.out);
    EXPECT_TRUE(report.sound()) << Describe(report);
    EXPECT_EQ(report.facts.index.entries, r.counts.keyFramesIndexed);
}

TEST(FlvRepair, NothingToRepairFrom)
{
    const Bytes text = FlvWriter::Pattern(100);
    const Repaired r = Repair(text);
    EXPECT_EQ(r.result.status, flv::JobStatus::NotFlv);
    EXPECT_EQ(r.result.input.status, flv::ScanStatus::NotFlv);
    EXPECT_TRUE(r.out.empty());
    // A header and nothing else is still a file: an empty, sound copy.
    const Repaired empty = Repair(FlvWriter().bytes());
    ASSERT_TRUE(empty.result.ok());
    EXPECT_TRUE(Check(empty.out).sound()) << Describe(Check(empty.out));
}

TEST(FlvRepairFile, WritesTheCopyAndLeavesTheInputAlone)
{
    TempDir dir;
    Bytes damaged = SoundClip().bytes();
    damaged.resize(damaged.size() - 30);
    FlvWriter(FlvWriter::Empty{}).Raw(damaged).WriteFile(dir.File("in.flv"));
    const std::string before = testsupport::ReadFileBytes(dir.File("in.flv"));
    const flv::JobResult r = flv::RepairFile(dir.File("in.flv"), dir.File("out.flv"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(testsupport::ReadFileBytes(dir.File("in.flv")), before);
    EXPECT_TRUE(flv::CheckFile(dir.File("out.flv")).sound());
    // Only the two files: no temporary one is left behind.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        files += e.is_regular_file();
    EXPECT_EQ(files, 2);
}

TEST(FlvRepairFile, ACancelledRepairLeavesNoFileAndKeepsTheOneThere)
{
    TempDir dir;
    const std::string in = dir.File("in.flv");
    ASSERT_TRUE(SoundClip().WriteFile(in));
    std::atomic<bool> cancel{true};
    flv::JobControl control;
    control.cancel = &cancel;
    const flv::JobResult r = flv::RepairFile(in, dir.File("new.flv"), control);
    EXPECT_EQ(r.status, flv::JobStatus::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.flv")));

    // Progress runs to the whole copy; a cancel asked for once the copy is
    // in place takes nothing back.
    std::uint64_t last = 0, total = 0;
    flv::JobControl watched;
    watched.progress = [&](std::uint64_t done, std::uint64_t all) {
        EXPECT_GE(done, last);
        last = done;
        total = all;
    };
    ASSERT_TRUE(flv::RepairFile(in, dir.File("old.flv"), watched).ok());
    EXPECT_GT(total, 0u);
    EXPECT_EQ(last, total);
    const std::string before = testsupport::ReadFileBytes(dir.File("old.flv"));
    EXPECT_EQ(flv::RepairFile(in, dir.File("old.flv"), control).status, flv::JobStatus::Cancelled);
    EXPECT_EQ(testsupport::ReadFileBytes(dir.File("old.flv")), before);
}

TEST(FlvRepairFile, RefusesToWriteOverItsInputAndLeavesNothingOnFailure)
{
    TempDir dir;
    const std::string in = dir.File("in.flv");
    ASSERT_TRUE(SoundClip().WriteFile(in));
    const std::string before = testsupport::ReadFileBytes(in);
    ASSERT_EQ(symlink(in.c_str(), dir.File("link.flv").c_str()), 0);
    ASSERT_EQ(link(in.c_str(), dir.File("hard.flv").c_str()), 0);
    for (const std::string& out :
         {in, dir.File("link.flv"), dir.File("hard.flv"), dir.path() + "/./in.flv"})
        EXPECT_EQ(flv::RepairFile(in, out).status, flv::JobStatus::SameFile) << out;
    EXPECT_EQ(testsupport::ReadFileBytes(in), before);

    const flv::JobResult full = flv::RepairFile(in, "/dev/full");
    EXPECT_EQ(full.status, flv::JobStatus::WriteFailed);
    EXPECT_EQ(full.errorNumber, ENOSPC);
    EXPECT_EQ(flv::RepairFile(in, dir.File("no/such/out.flv")).status,
              flv::JobStatus::CannotCreateOutput);
    EXPECT_EQ(flv::RepairFile(dir.File("gone.flv"), dir.File("x.flv")).status,
              flv::JobStatus::CannotOpenInput);
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        entries += 1 + 0 * e.is_regular_file();
    EXPECT_EQ(entries, 3);
}

} // namespace
