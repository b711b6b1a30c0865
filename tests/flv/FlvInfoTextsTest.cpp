#include "flv/facts/FlvInfoTexts.h"
#include "flv/facts/FlvInfoFields.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include <map>
#include <set>
#include <string>

namespace {

TEST(FlvInfoTexts, Duration)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {3723004, "62:03.004"}, {999, "00:00.999"},   {6000000, "100:00.000"},
        {0, "00:00.000"},       {59999, "00:59.999"}, {0xFFFFFFFFLL, "71582:47.295"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(flv::FormatDuration(ms), text) << ms;
}

// Durations no FLV timestamp can hold, as metadata may claim them: the text
// stays within bounds and says what it is.
TEST(FlvInfoTexts, DurationBeyondAnyFile)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {flv::kLongestDurationMs, "999999:59.999"},
        {flv::kLongestDurationMs + 1, ">999999:59.999"},
        {std::numeric_limits<std::int64_t>::max(), ">999999:59.999"},
        {-1500, "-00:01.500"},
        {-flv::kLongestDurationMs, "-999999:59.999"},
        {std::numeric_limits<std::int64_t>::min(), "<-999999:59.999"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(flv::FormatDuration(ms), text) << ms;
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, const char*> seconds[] = {{1e308, ">999999:59.999"},
                                                      {inf, ">999999:59.999"},
                                                      {-inf, "<-999999:59.999"},
                                                      {-1e308, "<-999999:59.999"},
                                                      {3723.004, "62:03.004"},
                                                      {30, "00:30.000"},
                                                      {0.0004, "00:00.000"},
                                                      {0.0005, "00:00.001"},
                                                      {59999999.9994, "999999:59.999"},
                                                      {59999999.9996, ">999999:59.999"},
                                                      {std::nan(""), ""}};
    for (const auto& [s, text] : seconds)
        EXPECT_EQ(flv::FormatDurationSeconds(s), text) << s;
}

TEST(FlvInfoTexts, FileSize)
{
    const std::pair<std::int64_t, const char*> cases[] = {{1536, "1.5 KB"},
                                                          {10485760, "10240.0 KB"},
                                                          {0, "0.0 KB"},
                                                          {1023, "1.0 KB"},
                                                          {3LL << 31, "6291456.0 KB"}};
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(flv::FormatFileSize(bytes), text) << bytes;
}

TEST(FlvInfoTexts, FrameRateAndBitRates)
{
    EXPECT_EQ(flv::FormatFrameRate(2997), "29.97");
    EXPECT_EQ(flv::FormatFrameRate(0), "0.00");
    EXPECT_EQ(flv::FormatFrameRate(2500), "25.00");
    const std::pair<std::int64_t, const char*> rates[] = {{499, "0"},  {500, "1"}, {1499, "1"},
                                                          {1500, "2"}, {0, "0"},   {128704, "129"}};
    for (const auto& [bits, text] : rates)
        EXPECT_EQ(flv::FormatKilobits(bits), text) << bits;
}

// The text of one field, found by its variable.
std::string Text(const flv::FlvInfoTexts& texts, std::string_view variable)
{
    for (const flv::FlvInfoText& t : texts) {
        if (t.name == variable)
            return t.text;
    }
    ADD_FAILURE() << "no text for " << variable;
    return {};
}

TEST(FlvInfoTexts, EveryFieldOfAFullRecordInTheTablesOrder)
{
    flv::FlvInfo info;
    info.path = "/v/clip.flv";
    info.durationMs = 3723004;
    info.fileSize = 1536;
    info.videoCodec = "Sorenson H.263";
    info.width = 640;
    info.height = 360;
    info.frameRate100 = 2997;
    info.videoBitRate = 1500;
    info.totalFrames = 250;
    info.audioCodec = "MP3";
    info.sampleRate = 44100;
    info.channels = 1;
    info.audioBitRate = 499;
    info.metaInfo = "duration: 10\nwidth: 640\n";
    info.videoProfile = "High 10";
    info.videoLevel = "1b";
    info.chromaFormat = "4:2:2";
    info.bitDepth = 10;
    info.displayAspect = "16:9";
    info.keyFrames = 12;
    info.keyFrameIntervalMs = 10040;
    info.videoStartMs = 80;
    info.videoBytes = 3 << 20;
    info.audioProfile = "HEv2";
    info.audioBitRateMode = "VBR";
    info.audioStartMs = 3723004;
    info.audioBytes = 1536;
    const std::map<std::string, std::string> expected = {{"flv_name", "/v/clip.flv"},
                                                         {"duration", "62:03.004"},
                                                         {"filesize", "1.5 KB"},
                                                         {"video_codec", "Sorenson H.263"},
                                                         {"video_dimension", "640 x 360"},
                                                         {"video_framerate", "29.97"},
                                                         {"video_bitrate", "2"},
                                                         {"video_totalframes", "250"},
                                                         {"audio_codec", "MP3"},
                                                         {"audio_samplerate", "44100"},
                                                         {"audio_channels", "Mono"},
                                                         {"audio_bitrate", "0"},
                                                         {"MetaInfo", "duration: 10\nwidth: 640\n"},
                                                         {"video_profile", "High 10"},
                                                         {"video_level", "1b"},
                                                         {"video_chroma", "4:2:2"},
                                                         {"video_bitdepth", "10 bits"},
                                                         {"video_aspect", "16:9"},
                                                         {"video_keyframes", "12"},
                                                         {"video_keyinterval", "10.040 s"},
                                                         {"video_start", "00:00.080"},
                                                         {"video_bytes", "3072.0 KB"},
                                                         {"audio_profile", "HEv2"},
                                                         {"audio_ratemode", "VBR"},
                                                         {"audio_start", "62:03.004"},
                                                         {"audio_bytes", "1.5 KB"}};
    const flv::FlvInfoTexts texts = flv::MakeInfoTexts(info);
    ASSERT_EQ(texts.size(), flv::InfoFields().size());
    std::set<std::string> names;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const flv::FlvInfoField& field = flv::InfoFields()[k];
        EXPECT_STREQ(texts[k].name, field.variable);
        EXPECT_TRUE(names.insert(field.variable).second) << field.variable << " twice";
        EXPECT_EQ(flv::FindInfoField(field.variable), &field);
        // A field added to the table needs its case here.
        auto want = expected.find(field.variable);
        ASSERT_NE(want, expected.end()) << "no case for " << field.variable;
        EXPECT_EQ(texts[k].text, want->second) << field.variable;
    }
    EXPECT_EQ(flv::FindInfoField("FlashWidth"), nullptr);
}

TEST(FlvInfoTexts, ChannelsAndAnEmptyRecord)
{
    EXPECT_EQ(flv::FormatChannels(0), "");
    EXPECT_EQ(flv::FormatChannels(1), "Mono");
    EXPECT_EQ(flv::FormatChannels(2), "Stereo");
    EXPECT_EQ(flv::FormatChannels(6), "Stereo");
    flv::FlvInfoTexts texts = flv::MakeInfoTexts(flv::FlvInfo());
    EXPECT_EQ(Text(texts, "video_dimension"), "0 x 0");
    EXPECT_EQ(Text(texts, "audio_codec"), "");
    // The second page's facts of a file that tells none: no line each.
    for (const char* fact :
         {"video_profile", "video_level", "video_chroma", "video_bitdepth", "video_aspect",
          "video_keyframes", "video_keyinterval", "video_start", "video_bytes", "audio_profile",
          "audio_ratemode", "audio_start", "audio_bytes"})
        EXPECT_EQ(Text(texts, fact), "") << fact;
    EXPECT_EQ(Text(texts, "audio_samplerate"), "0");
    EXPECT_EQ(Text(texts, "audio_channels"), "");
    EXPECT_EQ(Text(texts, "audio_bitrate"), "0");
}

} // namespace
