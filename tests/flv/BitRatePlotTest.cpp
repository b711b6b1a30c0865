// The plot's numbers against the file's own tags, its gaps and findings, and
// the scene that both the SVG and the PNG are drawn from.
#include "flv/jobs/BitRatePlot.h"
#include "flv/jobs/BitRatePlotScene.h"
#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using flv::BitRatePlot;
using testsupport::FlvWriter;
using testsupport::TempDir;

namespace {

struct Row
{
    double video = 0, audio = 0;
    unsigned keyFrames = 0, findings = 0;
};

std::vector<Row> CsvRows(const BitRatePlot& plot)
{
    std::string csv;
    EXPECT_TRUE(flv::WriteBitRatePlotCsv(plot, [&](const std::string& line) {
        csv += line;
        return true;
    }));
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "second,video_kbit,audio_kbit,keyframes,findings");
    std::vector<Row> rows;
    while (std::getline(in, line)) {
        unsigned second = 0;
        Row r;
        EXPECT_EQ(std::sscanf(line.c_str(), "%u,%lf,%lf,%u,%u", &second, &r.video, &r.audio,
                              &r.keyFrames, &r.findings),
                  5)
            << line;
        EXPECT_EQ(second, rows.size());
        rows.push_back(r);
    }
    return rows;
}

// The tags of a clean file by a walk of its own: every DataSize by second.
std::map<unsigned, Row> TagSums(const std::string& bytes)
{
    std::map<unsigned, Row> sums;
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t at = 9 + 4;
    while (at + 11 <= bytes.size()) {
        const unsigned type = p[at] & 0x1F;
        const std::uint32_t size = p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
        const std::uint32_t ms = (p[at + 4] << 16 | p[at + 5] << 8 | p[at + 6]) | p[at + 7] << 24;
        Row& r = sums[ms / 1000];
        if (type == 9) {
            r.video += size * 0.008;
            r.keyFrames += (p[at + 11] >> 4) == 1;
        } else if (type == 8) {
            r.audio += size * 0.008;
        }
        at += 11 + size + 4;
    }
    return sums;
}

TEST(BitRatePlot, RowsAreTheSecondsOfTheFilesOwnTags)
{
    TempDir dir;
    const std::string f = dir.File("a.flv");
    ASSERT_TRUE(testsupport::RunFfmpeg(
                    {"-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=6", "-f", "lavfi",
                     "-i", "sine=duration=6", "-g", "25", "-c:v", "flv", "-c:a", "libmp3lame", f})
                    .ok());
    BitRatePlot plot;
    ASSERT_TRUE(flv::ReadBitRatePlot(f, plot).ok());
    const std::vector<Row> rows = CsvRows(plot);
    const std::map<unsigned, Row> sums = TagSums(testsupport::ReadFileBytes(f));
    ASSERT_EQ(rows.size(), sums.rbegin()->first + 1);
    for (const auto& [second, want] : sums) {
        EXPECT_NEAR(rows[second].video, want.video, 0.0005) << second;
        EXPECT_NEAR(rows[second].audio, want.audio, 0.0005) << second;
        EXPECT_EQ(rows[second].keyFrames, want.keyFrames) << second;
        EXPECT_EQ(rows[second].findings, 0u) << second;
    }
    EXPECT_EQ(rows[0].keyFrames, 1u);
    EXPECT_TRUE(plot.gaps.empty());
}

// A picture every 40 ms with a key frame each second, audio every 100 ms,
// from `from` to `to` ms; bodies of known sizes.
void Stretch(FlvWriter& w, std::uint32_t from, std::uint32_t to)
{
    for (std::uint32_t t = from; t < to; t += 20) {
        if (t % 40 == 0)
            w.Video(t, t % 1000 == 0 ? 0x12 : 0x22, FlvWriter::Pattern(99));
        if (t % 100 == 0)
            w.Audio(t, 0x2E, FlvWriter::Pattern(49));
    }
}

TEST(BitRatePlot, ATwentySecondGapIsMarkedAndItsSecondsHoldNothing)
{
    FlvWriter w;
    Stretch(w, 0, 3000);
    Stretch(w, 23000, 26000);
    TempDir dir;
    ASSERT_TRUE(w.WriteFile(dir.File("gap.flv")));
    BitRatePlot plot;
    ASSERT_TRUE(flv::ReadBitRatePlot(dir.File("gap.flv"), plot).ok());
    ASSERT_EQ(plot.gaps.size(), 1u);
    EXPECT_EQ(plot.gaps[0].fromMs, 2960u);
    EXPECT_EQ(plot.gaps[0].toMs, 23000u);
    const std::vector<Row> rows = CsvRows(plot);
    ASSERT_EQ(rows.size(), 26u);
    // 25 pictures of 100 bytes and 10 audio tags of 50 bytes a second.
    for (unsigned s : {0u, 2u, 23u, 25u}) {
        EXPECT_DOUBLE_EQ(rows[s].video, 25 * 100 * 0.008) << s;
        EXPECT_DOUBLE_EQ(rows[s].audio, 10 * 50 * 0.008) << s;
        EXPECT_EQ(rows[s].keyFrames, 1u) << s;
    }
    for (unsigned s = 3; s < 23; ++s)
        EXPECT_EQ(rows[s].video + rows[s].audio + rows[s].keyFrames, 0) << s;
    // The gap is drawn where it is: its band starts at 2.96 s of 26.
    const flv::PlotScene scene = flv::LayOutBitRatePlot(plot, 1300, 300);
    const auto band = std::find_if(scene.rects.begin(), scene.rects.end(),
                                   [](const flv::SceneRect& r) { return r.colour == 0x6A6F78; });
    ASSERT_NE(band, scene.rects.end());
    const int plotWidth = 1300 - 58 - 14;
    EXPECT_NEAR(band->x, 58 + plotWidth * 2.96 / 26, 1);
    EXPECT_NEAR(band->width, plotWidth * 20.04 / 26, 2);
}

TEST(BitRatePlot, DamageIsAFindingInItsSecond)
{
    FlvWriter w;
    Stretch(w, 0, 4000);
    const std::size_t middle = w.size();
    Stretch(w, 4000, 8000);
    FlvWriter::Bytes bytes = w.bytes();
    // Garbage over a tag at 4 s: the walk finds its way on, the report says
    // where.
    for (std::size_t i = middle; i < middle + 300; ++i)
        bytes[i] = 0xEE;
    TempDir dir;
    FlvWriter damaged(FlvWriter::Empty{});
    damaged.Raw(bytes);
    ASSERT_TRUE(damaged.WriteFile(dir.File("bad.flv")));
    BitRatePlot plot;
    ASSERT_TRUE(flv::ReadBitRatePlot(dir.File("bad.flv"), plot).ok());
    ASSERT_FALSE(plot.findings.empty());
    for (const flv::PlotFinding& f : plot.findings) {
        EXPECT_GE(f.ms, 3900u) << f.text;
        EXPECT_LE(f.ms, 4100u) << f.text;
    }
    EXPECT_EQ(plot.findings.front().level, flv::PlotLevel::Error);
    const std::vector<Row> rows = CsvRows(plot);
    EXPECT_GT(rows[3].findings + rows[4].findings, 0u);
    EXPECT_EQ(rows[1].findings + rows[6].findings, 0u);
    // After the damage the tags are counted again.
    EXPECT_GT(rows[6].video, 0);
}

TEST(BitRatePlot, TimeLabelsAreThePlayersAndTheRateAxisIsRound)
{
    FlvWriter w;
    Stretch(w, 0, 5000);
    TempDir dir;
    ASSERT_TRUE(w.WriteFile(dir.File("a.flv")));
    BitRatePlot plot;
    ASSERT_TRUE(flv::ReadBitRatePlot(dir.File("a.flv"), plot).ok());
    const flv::PlotScene scene = flv::LayOutBitRatePlot(plot, 600, 200);
    std::vector<std::string> texts;
    for (const flv::SceneText& t : scene.texts)
        texts.push_back(t.text);
    // 20 kbit/s of video and 4 of audio: the axis goes to 50.
    for (const char* want : {"00:00", "00:01", "00:05", "kbit/s", "25", "50", "video", "error"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
    struct
    {
        std::int64_t ms;
        const char* text;
    } const times[] = {{0, "00:00"}, {59499, "00:59"}, {59700, "01:00"}, {3723000, "62:03"}};
    for (const auto& t : times)
        EXPECT_EQ(flv::PlayerTimeText(t.ms), t.text);
    const std::string svg = flv::PlotSceneSvg(scene);
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

} // namespace
