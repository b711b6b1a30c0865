// The damage report on files built in code: a sound file finds nothing,
// and each kind of damage done to it is found where it was done.
#include "DamageCases.h"
#include "FactsFixtures.h"

#include "flv/check/CheckReport.h"
#include "flv/io/FlvMemorySource.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <stop_token>

using namespace amf0bytes;
using factsfixtures::Bytes;
using factsfixtures::Check;
using factsfixtures::Describe;
using factsfixtures::SoundClip;
using factsfixtures::TagOffsets;
using flv::FindingKind;
using testsupport::FlvWriter;

namespace {

TEST(FlvCheck, ASoundFileFindsNothing)
{
    const FlvWriter w = SoundClip();
    const flv::CheckReport r = Check(w.bytes());
    EXPECT_TRUE(r.sound()) << Describe(r);
    EXPECT_EQ(r.tags, 101u);
    EXPECT_EQ(r.facts.record.width, 320);
    // The same with a DataOffset of 20 that the header tells the truth of...
    EXPECT_EQ(Check(SoundClip(50, {}, 20).bytes()).counts[std::size_t(FindingKind::DataOffset)],
              1u);
}

class Damaged : public ::testing::TestWithParam<damagecases::Damage>
{
};

TEST_P(Damaged, IsFoundWhereItIs)
{
    const damagecases::Damage& d = GetParam();
    Bytes file = SoundClip().bytes();
    const std::uint64_t at = d.damage(file, TagOffsets(file));
    const flv::CheckReport r = Check(file);
    EXPECT_TRUE(r.readable());
    EXPECT_FALSE(r.sound());
    std::uint64_t expected = 0;
    for (const auto& [kind, count] : d.found) {
        EXPECT_EQ(r.counts[std::size_t(kind)], count) << flv::FindingName(kind) << "\n"
                                                      << Describe(r);
        expected += count;
    }
    EXPECT_EQ(r.totalFindings, expected) << Describe(r);
    const FindingKind main = d.found.begin()->first;
    for (const flv::Finding& f : r.findings)
        if (f.kind == main) {
            EXPECT_EQ(f.offset, at) << Describe(r);
            if (d.detail) {
                EXPECT_EQ(f.detail, d.detail);
            }
            break;
        }
}

INSTANTIATE_TEST_SUITE_P(Flv, Damaged, ::testing::ValuesIn(damagecases::DamageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlvCheck, WhatTheMetadataGetsWrong)
{
    // No metadata at all: no index either.
    FlvWriter bare;
    factsfixtures::AppendClip(bare, 50, 25);
    flv::CheckReport r = Check(bare.bytes());
    EXPECT_EQ(r.counts[std::size_t(FindingKind::MetaData)], 1u) << Describe(r);
    EXPECT_EQ(r.counts[std::size_t(FindingKind::KeyframeIndex)], 1u);
    EXPECT_EQ(r.totalFindings, 2u);
    // An audio-only file needs no index.
    FlvWriter audio;
    audio.Tag(18, 0, factsfixtures::MetaDataBody({{"duration", Num(0.04)}}))
        .Audio(0, 0x2F, {1})
        .Audio(40, 0x2F, {2});
    audio.bytes();
    Bytes audioOnly = audio.bytes();
    audioOnly[4] = 0x04;
    EXPECT_TRUE(Check(audioOnly).sound()) << Describe(Check(audioOnly));

    // Values that disagree, as the Information window shows them.
    r = Check(SoundClip(50, {{"framerate", Num(30)}}).bytes());
    ASSERT_EQ(r.totalFindings, 1u) << Describe(r);
    EXPECT_EQ(r.findings[0].kind, FindingKind::Declared);
    EXPECT_EQ(r.findings[0].detail, "Frame rate: says 30.00, holds 25.00");
    r = Check(SoundClip(50, {{"width", Num(640)}, {"duration", Num(30)}}).bytes());
    EXPECT_EQ(r.counts[std::size_t(FindingKind::Declared)], 2u) << Describe(r);

    // Index positions that are no key frames.
    r = Check(SoundClip(50, {{"keyframes", factsfixtures::Keyframes({13, 14}, {0, 1})}}).bytes());
    EXPECT_EQ(r.counts[std::size_t(FindingKind::KeyframeIndex)], 1u) << Describe(r);
}

TEST(FlvCheck, FindingsBeyondTheKeptAreCounted)
{
    // Every PreviousTagSize wrong: the chain still holds, by the StreamIDs.
    Bytes file = SoundClip(200).bytes();
    const std::vector<std::uint64_t> tags = TagOffsets(file);
    for (std::size_t k = 1; k < tags.size(); ++k)
        file[tags[k] - 1] ^= 0x01;
    const flv::CheckReport r = Check(file);
    EXPECT_EQ(r.tags, 401u);
    EXPECT_EQ(r.counts[std::size_t(FindingKind::PreviousTagSize)], 400u);
    EXPECT_EQ(r.findings.size(), flv::FindingList::kKept);
}

TEST(FlvCheck, NotFlvIsUnreadable)
{
    const Bytes text = FlvWriter::Pattern(100);
    const flv::CheckReport r = Check(text);
    EXPECT_FALSE(r.readable());
    EXPECT_EQ(r.scan.status, flv::ScanStatus::NotFlv);
    const flv::CheckReport missing = flv::CheckFile("/nonexistent/x.flv");
    EXPECT_EQ(missing.scan.status, flv::ScanStatus::CannotOpen);
    EXPECT_EQ(missing.errorNumber, ENOENT);
}

// The player stops the check of a file it has left; a stop not asked for
// changes nothing.
TEST(FlvCheck, AStopEndsTheWalkWithinAFewThousandTags)
{
    FlvWriter w;
    for (std::uint32_t i = 0; i < 20000; ++i)
        w.Audio(i * 26, 0x2F, {0xFF, 0xFB, 0x90, 0x00});
    flv::FlvMemorySource whole(w.bytes().data(), w.size());
    const flv::CheckReport full = flv::CheckSource(whole);
    EXPECT_FALSE(full.stopped);
    EXPECT_EQ(full.tags, 20000u);

    std::stop_source stop;
    stop.request_stop();
    flv::FlvMemorySource source(w.bytes().data(), w.size());
    const flv::CheckReport partial = flv::CheckSource(source, false, stop.get_token());
    EXPECT_TRUE(partial.stopped);
    EXPECT_LE(partial.tags, 4096u);
}

} // namespace
