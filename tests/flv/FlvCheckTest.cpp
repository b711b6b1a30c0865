// The damage report on files built in code: a sound file finds nothing,
// and each kind of damage done to it is found where it was done.
#include "FactsFixtures.h"

#include "flv/FlvCheck.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace amf0bytes;
using factsfixtures::Bytes;
using factsfixtures::SoundClip;
using factsfixtures::TagOffsets;
using flv::FindingKind;
using testsupport::FlvWriter;

namespace {

flv::CheckReport Check(const Bytes& file)
{
    return flv::CheckBuffer(file.data(), file.size());
}

std::string Describe(const flv::CheckReport& r)
{
    std::string text;
    for (const flv::Finding& f : r.findings)
        text += std::to_string(f.offset) + " " + flv::FindingName(f.kind) + ": " + f.detail + "\n";
    return text;
}

void PutU24(Bytes& b, std::uint64_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v >> 16);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
    b[at + 2] = static_cast<std::uint8_t>(v);
}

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

struct Damage
{
    const char* name;
    // Damages the sound file; gives the offset the main finding is at.
    std::function<std::uint64_t(Bytes&, const std::vector<std::uint64_t>& tags)> damage;
    // The kinds found, with their counts: exactly these.
    std::map<FindingKind, std::uint64_t> found;
    const char* detail; // of the first finding of the first kind, when given
};

const Damage kDamage[] = {
    {"HeaderFlags",
     [](Bytes& b, const auto&) {
         b[4] = 0x04;
         return 4;
     },
     {{FindingKind::HeaderFlags, 1}},
     "the header's flags say audio only, the file holds audio and video"},
    {"DataOffset",
     [](Bytes& b, const auto&) {
         b[8] = 0;
         return 5;
     },
     {{FindingKind::DataOffset, 1}},
     "DataOffset is 0, not 9"},
    {"PreviousTagSize",
     [](Bytes& b, const auto& tags) {
         b[tags[3] - 1] ^= 0x10;
         return tags[3] - 4;
     },
     {{FindingKind::PreviousTagSize, 1}},
     nullptr},
    {"PreviousTagSize0",
     [](Bytes& b, const auto&) {
         b[12] = 11;
         return 9;
     },
     {{FindingKind::PreviousTagSize, 1}},
     "PreviousTagSize0 is 11, not 0"},
    {"CutInsideATag",
     [](Bytes& b, const auto& tags) {
         b.resize(b.size() - 30);
         return tags.back();
     },
     {{FindingKind::Cut, 1}},
     "the file ends inside this tag, 30 bytes missing"},
    {"CutInsideAHeader",
     [](Bytes& b, const auto& tags) {
         b.resize(tags.back() + 5);
         return tags.back();
     },
     {{FindingKind::Cut, 1}},
     "the file ends inside a tag header, 6 bytes missing"},
    {"CutInsideTheLastPreviousTagSize",
     [](Bytes& b, const auto&) {
         b.resize(b.size() - 3);
         return b.size() - 1;
     },
     {{FindingKind::Cut, 1}},
     "the file ends inside the last PreviousTagSize, 3 bytes missing"},
    {"GarbageBetweenTags",
     [](Bytes& b, const auto& tags) {
         const Bytes garbage = FlvWriter::Pattern(300, 99);
         b.insert(b.begin() + static_cast<std::ptrdiff_t>(tags[90]), garbage.begin(),
                  garbage.end());
         return tags[90];
     },
     {{FindingKind::Unreadable, 1}},
     "300 bytes that are no tag"},
    {"ABrokenDataSizeCostsOneTag",
     [](Bytes& b, const auto& tags) {
         PutU24(b, tags[60] + 1, 0x7FFFFF);
         return tags[60];
     },
     {{FindingKind::Unreadable, 1}},
     nullptr},
    {"ZerosToTheEnd",
     [](Bytes& b, const auto&) {
         b.resize(b.size() + 4000, 0);
         return b.size() - 4000;
     },
     // The file grew past what its metadata says, too.
     {{FindingKind::Unreadable, 1}, {FindingKind::Declared, 1}},
     "4000 bytes that are no tag, up to the end"},
    {"UnknownTagType",
     [](Bytes& b, const auto& tags) {
         b[tags[94]] = 7;
         return tags[94];
     },
     {{FindingKind::TagType, 1}},
     nullptr},
    {"Encrypted",
     [](Bytes& b, const auto& tags) {
         b[tags[96]] |= 0x20;
         return tags[96];
     },
     {{FindingKind::Encrypted, 1}},
     "the filter bit is set: the body is encrypted and cannot be read"},
    {"StreamId",
     [](Bytes& b, const auto& tags) {
         b[tags[7] + 10] = 1;
         return tags[7];
     },
     {{FindingKind::StreamId, 1}},
     "StreamID is 1, not 0"},
    {"TimestampGoesBack",
     [](Bytes& b, const auto& tags) {
         PutU24(b, tags[40] + 4, 100); // the audio tag at 0.76 s says 0.1 s
         return tags[40];
     },
     {{FindingKind::Timestamp, 1}},
     "audio timestamp goes back from 0.720 s to 0.100 s"},
    {"TimestampJumps",
     [](Bytes& b, const auto& tags) {
         for (std::size_t k = 61; k < tags.size(); ++k) // from 1.2 s on, 20 s later
             PutU24(b, tags[k] + 4,
                    (b[tags[k] + 4] << 16 | b[tags[k] + 5] << 8 | b[tags[k] + 6]) + 20000);
         return tags[61];
     },
     // One jump in each track. The copy closes the gap, and it is measured
     // as the copy would be: its duration agrees with the metadata's.
     {{FindingKind::Timestamp, 2}},
     "video timestamp jumps 20.040 s, from 1.160 s to 21.200 s"},
    {"CodecChange",
     [](Bytes& b, const auto& tags) {
         b[tags[98] + 11] = 0xAF;
         return tags[98];
     },
     {{FindingKind::CodecChange, 2}},
     "audio changes from MP3 44100 Hz 16-bit stereo to AAC"},
    {"ScriptThatDoesNotParse",
     [](Bytes& b, const auto& tags) {
         FlvWriter tail(FlvWriter::Empty{});
         tail.Tag(18, 1960, {0x02, 0, 10, 'o', 'n'});
         b.insert(b.end(), tail.bytes().begin(), tail.bytes().end());
         return tags.back() + 11 + 41 + 4;
     },
     {{FindingKind::Script, 1}},
     "script data does not parse"},
};

class Damaged : public ::testing::TestWithParam<Damage>
{
};

TEST_P(Damaged, IsFoundWhereItIs)
{
    const Damage& d = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Flv, Damaged, ::testing::ValuesIn(kDamage),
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

} // namespace
