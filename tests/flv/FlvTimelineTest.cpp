// The mended timeline, as the repaired copy carries it: the world's sparse
// files keep their times (slide shows, video that pauses under the audio),
// a track that breaks alone is set back in line, and the damage report
// calls an error only what the repair mends.
#include "FactsFixtures.h"

#include "flv/check/CheckReport.h"
#include "flv/jobs/FlvRepair.h"

#include <functional>
#include <gtest/gtest.h>

using factsfixtures::Bytes;
using factsfixtures::Check;
using factsfixtures::Describe;
using factsfixtures::SorensonPicture;
using factsfixtures::TagOffsets;
using testsupport::FlvWriter;

namespace {

struct Stamp
{
    std::uint8_t type; // 8 audio, 9 video
    std::uint32_t ms;
    bool operator==(const Stamp&) const = default;
};
using Stamps = std::vector<Stamp>;

std::ostream& operator<<(std::ostream& out, const Stamp& s)
{
    return out << (s.type == 8 ? "a" : "v") << s.ms;
}

// Audio every 26 ms and video at the times given, in the order of their
// times (audio first on a tie), as muxers interleave them.
Stamps Interleave(const std::vector<std::uint32_t>& audio, const std::vector<std::uint32_t>& video)
{
    Stamps out;
    std::size_t a = 0, v = 0;
    while (a < audio.size() || v < video.size()) {
        if (v == video.size() || (a < audio.size() && audio[a] <= video[v]))
            out.push_back({8, audio[a++]});
        else
            out.push_back({9, video[v++]});
    }
    return out;
}

std::vector<std::uint32_t> Every(std::uint32_t from, std::uint32_t to, std::uint32_t step)
{
    std::vector<std::uint32_t> times;
    for (std::uint32_t t = from; t < to; t += step)
        times.push_back(t);
    return times;
}

std::vector<std::uint32_t> Join(std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Build(const Stamps& stamps)
{
    FlvWriter w;
    int pictures = 0;
    for (const Stamp& s : stamps) {
        if (s.type == 9)
            w.Tag(9, s.ms, SorensonPicture(320, 240, pictures++ % 25 == 0));
        else
            w.Audio(s.ms, 0x2F, FlvWriter::Pattern(40, static_cast<std::uint8_t>(s.ms)));
    }
    return w.bytes();
}

Stamps StampsOf(const Bytes& file)
{
    Stamps out;
    for (std::uint64_t at : TagOffsets(file))
        if (file[at] == 8 || file[at] == 9)
            out.push_back({file[at], std::uint32_t(file[at + 7]) << 24 | file[at + 4] << 16 |
                                         file[at + 5] << 8 | file[at + 6]});
    return out;
}

struct TimelineCase
{
    const char* name;
    Stamps in;
    // The copy's times: the same as the file's when empty.
    Stamps mended;
    bool damaged; // check calls it an error (what the repair mends)
};

// The times with one track's from `from` on moved by `by`.
Stamps Moved(Stamps s, std::uint8_t type, std::uint32_t from, std::int64_t by)
{
    for (Stamp& t : s)
        if ((type == 0 || t.type == type) && t.ms >= from)
            t.ms = static_cast<std::uint32_t>(t.ms + by);
    return s;
}

const std::vector<TimelineCase>& Cases()
{
    const Stamps film = Interleave(Every(0, 4000, 26), Every(0, 4000, 40));
    static const std::vector<TimelineCase> cases = {
        {"ASlideShowWithSound",
         Interleave(Every(0, 48000, 26), {0, 12000, 24000, 36000}),
         {},
         false},
        {"ASlideShowWithoutSound", Interleave({}, {0, 12000, 24000, 36000}), {}, false},
        {"VideoPausesUnderTheSound",
         Interleave(Every(0, 40000, 26), Join(Every(0, 10000, 40), Every(25000, 40000, 40))),
         {},
         false},
        {"SoundPausesUnderTheVideo",
         Interleave(Join(Every(0, 5000, 26), Every(20000, 30000, 26)), Every(0, 30000, 40)),
         {},
         false},
        // Both tracks move on together: the recording paused.
        {"BothTracksJumpTogether", Moved(film, 0, 2000, 20000), {}, false},
        // The video alone is 20 s ahead while the sound goes on between.
        {"TheVideoJumpsAlone", Moved(film, 9, 2000, 20000), film, true},
        {"TheSoundJumpsAlone", Moved(film, 8, 2002, 30000), film, true},
        // One picture stamped a day ahead, the rest in line.
        {"OneStrayPicture",
         [&] {
             Stamps s = film;
             for (Stamp& t : s)
                 if (t.type == 9 && t.ms == 2000)
                     t.ms += 86400000;
             return s;
         }(),
         film, true},
        // The sound starts again at 0 while the video goes on.
        {"TheSoundGoesBackAlone", Moved(film, 8, 2002, -2002), film, true},
    };
    return cases;
}

class Timeline : public ::testing::TestWithParam<TimelineCase>
{
};

TEST_P(Timeline, KeepsWhatPlaysAndMendsWhatBreaks)
{
    const TimelineCase& c = GetParam();
    const Bytes in = Build(c.in);
    const flv::CheckReport report = Check(in);
    EXPECT_EQ(report.damaged(), c.damaged) << Describe(report);

    std::vector<std::uint8_t> out;
    const flv::JobResult r = flv::RepairBuffer(in.data(), in.size(), out);
    ASSERT_TRUE(r.ok());
    const Stamps& expected = c.mended.empty() ? c.in : c.mended;
    const Stamps got = StampsOf(out);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        ASSERT_EQ(got[k], expected[k]) << "tag " << k;
    EXPECT_FALSE(Check(out).damaged()) << Describe(Check(out));
    // The copy's metadata states the end of the media as it now stands.
    const flv::CheckReport copy = Check(out);
    EXPECT_EQ(copy.facts.declared.Number("duration"), copy.facts.measured.endMs / 1000.0);
    // And the copy repaired again is the same copy.
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(flv::RepairBuffer(out.data(), out.size(), again).ok());
    EXPECT_EQ(again, out);
}

INSTANTIATE_TEST_SUITE_P(Flv, Timeline, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST(Timeline, TracksPastTheEdgeAreSetBesideEachOther)
{
    const Stamps film = Interleave(Every(0, 4000, 26), Every(0, 4000, 40));
    struct Case
    {
        const char* name;
        Stamps in;
        Stamps mended;
    };
    const Case cases[] = {
        // Both past 24.8 days, where players' signed times turn negative.
        {"PastTheEdge", Moved(film, 0, 0, 0x80000000ll + 5000), film},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes in = Build(c.in);
        EXPECT_TRUE(Check(in).damaged()) << Describe(Check(in));
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(flv::RepairBuffer(in.data(), in.size(), out).ok());
        EXPECT_EQ(StampsOf(out), c.mended);
        EXPECT_TRUE(Check(out).sound()) << Describe(Check(out));
        std::vector<std::uint8_t> again;
        ASSERT_TRUE(flv::RepairBuffer(out.data(), out.size(), again).ok());
        EXPECT_EQ(again, out);
    }
}

} // namespace
