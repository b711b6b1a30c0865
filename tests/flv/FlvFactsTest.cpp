// What a file declares beside what it holds: the first onMetaData read by
// the scan, the keyframes index checked against the key frames, and the
// lines the Information window shows where the two disagree.
#include "FactsFixtures.h"

#include "flv/facts/FlvDisagreements.h"
#include "flv/facts/FlvFacts.h"
#include "flv/facts/FlvInfoTexts.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace amf0bytes;
using factsfixtures::AppendClip;
using factsfixtures::MetaDataBody;
using testsupport::FlvWriter;

namespace {

flv::FlvFacts Facts(const FlvWriter& w)
{
    flv::FlvFacts facts;
    EXPECT_TRUE(flv::ReadFactsFromBuffer(w.bytes().data(), w.size(), facts).accepted());
    return facts;
}

// Two seconds (50 pictures of 320x240 at 25 a second, MP3 beside them)
// after an onMetaData of these properties; "filesize" of -1 becomes the
// file's real size.
FlvWriter Clip(Props props, std::vector<std::uint64_t>* keyFrames = nullptr)
{
    for (int pass = 0; pass < 2; ++pass) {
        FlvWriter w;
        w.Tag(18, 0, MetaDataBody(props));
        std::vector<std::uint64_t> keys;
        AppendClip(w, 50, 25, &keys);
        bool sized = false;
        for (auto& [name, value] : props)
            if (name == "filesize" && value == Num(-1)) {
                value = Num(static_cast<double>(w.size()));
                sized = true;
            }
        if (!sized) {
            if (keyFrames)
                *keyFrames = keys;
            return w;
        }
    }
    return FlvWriter();
}

const Props kTruthful = {
    {"duration", Num(2)},         {"filesize", Num(-1)},           {"width", Num(320)},
    {"height", Num(240)},         {"framerate", Num(25)},          {"videocodecid", Num(2)},
    {"audiocodecid", Num(2)},     {"audiosamplerate", Num(44100)}, {"stereo", Bool(true)},
    {"hasKeyframes", Bool(true)}, {"hasMetadata", Bool(true)},     {"lasttimestamp", Num(1.96)},
    {"videodatarate", Num(0)},    {"title", Str("sea")},
};

Props With(Props props, const std::string& name, const std::string& value)
{
    for (auto& [n, v] : props)
        if (n == name) {
            v = value;
            return props;
        }
    props.emplace_back(name, value);
    return props;
}

TEST(FlvFacts, TruthfulMetadataHasNoDisagreements)
{
    const flv::FlvFacts facts = Facts(Clip(kTruthful));
    ASSERT_TRUE(facts.hasMetaData);
    EXPECT_TRUE(facts.metaDataParsed);
    EXPECT_EQ(facts.declared.Number("duration"), 2);
    EXPECT_EQ(facts.measured.pictures, 50u);
    EXPECT_EQ(facts.measured.keyFrames, 2u);
    EXPECT_DOUBLE_EQ(facts.measured.PictureRate(), 25);
    EXPECT_EQ(facts.record.width, 320);
    EXPECT_TRUE(flv::DisagreementLines(facts).empty()) << flv::DisagreementLines(facts).front();
    // No onMetaData, nothing to disagree with.
    FlvWriter bare;
    AppendClip(bare, 10, 5);
    EXPECT_FALSE(Facts(bare).hasMetaData);
    EXPECT_TRUE(flv::DisagreementLines(Facts(bare)).empty());
}

TEST(FlvFacts, EachDisagreementIsOneLine)
{
    const struct
    {
        const char* name;
        std::string value;
        const char* key;
        std::string line;
    } cases[] = {
        {"duration", Num(3.5), "duration", "Duration: says 00:03.500, holds 00:02.000"},
        {"duration", Num(std::nan("")), "duration", "Duration: says no number, holds 00:02.000"},
        {"filesize", Num(1e6), "filesize", ""}, // checked by its prefix below
        {"width", Num(640), "width", "Dimension: says 640 x 240, holds 320 x 240"},
        {"height", Num(480), "height", "Dimension: says 320 x 480, holds 320 x 240"},
        {"framerate", Num(30), "framerate", "Frame rate: says 30.00, holds 25.00"},
        {"videodatarate", Num(5000), "videodatarate", ""},
        {"videocodecid", Num(4), "videocodecid",
         "Video encoder: says On2 VP6, holds Sorenson H.263"},
        {"audiocodecid", Num(10), "audiocodecid", "Audio encoder: says AAC, holds MP3"},
        {"audiosamplerate", Num(22050), "audiosamplerate", "Sample rate: says 22050, holds 44100"},
        {"stereo", Bool(false), "stereo", "Channels: says Mono, holds Stereo"},
        {"hasKeyframes", Bool(false), "hasKeyframes", "Key frames: says none, holds 2"},
        {"lasttimestamp", Num(9), "lasttimestamp",
         "Last timestamp: says 00:09.000, holds 00:01.960"},
    };
    for (const auto& c : cases) {
        const flv::FlvFacts facts = Facts(Clip(With(kTruthful, c.name, c.value)));
        const std::vector<flv::Disagreement> found = flv::FindDisagreements(facts);
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_EQ(found[0].key, c.key);
        if (!c.line.empty()) {
            EXPECT_EQ(found[0].line, c.line);
        }
        EXPECT_EQ(flv::DisagreementLines(facts).size(), 1u) << c.name;
    }
    // Within the tolerances: a duration a frame longer, a frame rate of 25.3.
    const Props close = With(With(kTruthful, "duration", Num(2.04)), "framerate", Num(25.3));
    EXPECT_TRUE(flv::FindDisagreements(Facts(Clip(close))).empty());
    // Rates of 0 declare nothing; both sides of a size disagree in one line.
    const Props both = With(With(kTruthful, "width", Num(640)), "height", Num(480));
    EXPECT_EQ(flv::DisagreementLines(Facts(Clip(both))),
              std::vector<std::string>{"Dimension: says 640 x 480, holds 320 x 240"});
}

TEST(FlvFacts, ACutFileSaysSo)
{
    // The file was meant to hold 30 s; the download ended inside a tag at
    // 15.185 s, whose frame lasts to 15.225 s.
    FlvWriter w;
    w.Tag(18, 0,
          MetaDataBody({{"duration", Num(30)}, {"filesize", Num(4e6)}, {"width", Num(320)}}));
    AppendClip(w, 380, 25);
    w.Tag(9, 15185, factsfixtures::SorensonPicture(320, 240, false)).Truncate(20);
    const flv::FlvFacts facts = Facts(w);
    EXPECT_GT(facts.missingBytes, 0u);
    EXPECT_TRUE(flv::LooksCut(facts));
    const std::vector<std::string> lines = flv::DisagreementLines(facts);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Duration: says 00:30.000, holds 00:15.225 (the file is cut)");
    EXPECT_EQ(lines[1], "FLV size: says 3906.2 KB, holds " +
                            flv::FormatFileSize(static_cast<std::int64_t>(w.size())) +
                            " (the file is cut)");
}

TEST(FlvFacts, KeyframeIndexAgainstTheKeyFrames)
{
    auto withIndex = [&](std::vector<double> positions) {
        std::vector<double> times(positions.size(), 0);
        return With(kTruthful, "keyframes", factsfixtures::Keyframes(positions, times));
    };
    // Where the key frames are behind an index of three entries.
    std::vector<std::uint64_t> keys;
    Clip(withIndex({0, 0, 0}), &keys);
    ASSERT_EQ(keys.size(), 2u);
    const double k0 = static_cast<double>(keys[0]), k1 = static_cast<double>(keys[1]);
    const struct
    {
        const char* what;
        std::vector<double> positions;
        std::uint64_t atKeyFrames;
        const char* line;
    } cases[] = {
        {"both key frames, one twice", {k0, k1, k1}, 3, nullptr},
        {"in another order", {k1, k0, k0}, 3, nullptr},
        {"an inter frame and a PreviousTagSize",
         {k0, k0 + 141, k1 - 4},
         1,
         "Key frame index: 2 of 3 positions are not key frames"},
        {"past the end and not whole",
         {k0, 1e9, k1 + 0.5},
         1,
         "Key frame index: 1 of 3 positions are not key frames; 1 of 3 positions are past the "
         "end of the file"},
    };
    for (const auto& c : cases) {
        const flv::FlvFacts facts = Facts(Clip(withIndex(c.positions)));
        EXPECT_EQ(facts.index.entries, c.positions.size()) << c.what;
        EXPECT_EQ(facts.index.atKeyFrames, c.atKeyFrames) << c.what;
        const std::vector<std::string> lines = flv::DisagreementLines(facts);
        if (c.line) {
            EXPECT_EQ(lines, std::vector<std::string>{c.line}) << c.what;
        } else {
            EXPECT_TRUE(lines.empty()) << c.what;
        }
    }
    // A download cut right before the second key frame: its positions are
    // past the end of what the file holds, not positions that miss a key frame.
    FlvWriter cut = Clip(withIndex({k0, k1, k1}));
    cut.Truncate(cut.size() - static_cast<std::size_t>(k1));
    const flv::FlvFacts cutFacts = Facts(cut);
    EXPECT_EQ(cutFacts.index.pastEnd, 2u);
    EXPECT_EQ(cutFacts.index.elsewhere(), 0u);
    const std::vector<std::string> cutLines = flv::DisagreementLines(cutFacts);
    ASSERT_FALSE(cutLines.empty());
    EXPECT_EQ(cutLines.back(), "Key frame index: 2 of 3 positions are past the end of the file");
    const flv::FlvFacts broken =
        Facts(Clip(With(kTruthful, "keyframes", factsfixtures::Keyframes({k0, k1, k1}, {0}))));
    EXPECT_EQ(flv::DisagreementLines(broken),
              std::vector<std::string>{
                  "Key frame index: not readable (filepositions and times do not match)"});
}

TEST(FlvFacts, MetadataAfterKeyFramesStillChecksThem)
{
    // Some recorders write onMetaData when they stop: after the frames.
    FlvWriter w;
    std::vector<std::uint64_t> keys;
    AppendClip(w, 50, 25, &keys);
    const Props props = {
        {"keyframes", factsfixtures::Keyframes(
                          {static_cast<double>(keys[0]), static_cast<double>(keys[1])}, {0, 1})}};
    w.Tag(18, 1960, MetaDataBody(props));
    AppendClip(w, 25, 25, &keys, 2000);
    const flv::FlvFacts facts = Facts(w);
    ASSERT_TRUE(facts.hasMetaData);
    EXPECT_EQ(facts.index.atKeyFrames, 2u);
    EXPECT_TRUE(flv::DisagreementLines(facts).empty());
}

} // namespace
