// Cue points from onCuePoint tags and from onMetaData's cuePoints, as info
// lists them and check compares them with the end.
#include "FactsFixtures.h"

#include "flv/check/CheckReport.h"
#include "flv/container/FlvCuePoints.h"
#include "flv/facts/FlvFacts.h"

#include <gtest/gtest.h>

namespace {

using namespace amf0bytes;
using factsfixtures::Bytes;
using factsfixtures::ToBytes;

std::string CueObject(const std::string& name, double time, const std::string& type,
                      const Props& parameters = {})
{
    return Obj({{"name", Str(name)},
                {"time", Num(time)},
                {"type", Str(type)},
                {"parameters", Obj(parameters)}});
}

struct TagCase
{
    const char* what;
    std::string body;
    std::uint32_t tagMs;
    bool found;
    flv::CuePoint expected;
};

TEST(FlvCuePoints, ReadsOnCuePointTags)
{
    const TagCase cases[] = {
        {"navigation point",
         Str("onCuePoint") + CueObject("Intro", 12.5, "navigation"),
         0,
         true,
         {12.5, "Intro", "navigation", {}}},
        {"event with parameters",
         Str("onCuePoint") + CueObject("ad", 3, "event", {{"url", Str("x")}, {"n", Num(2)}}),
         0,
         true,
         {3, "ad", "event", {{"url", "x"}, {"n", "2"}}}},
        {"no time: the tag's",
         Str("onCuePoint") + Obj({{"name", Str("b")}}),
         4250,
         true,
         {4.25, "b", "", {}}},
        {"an ECMA array as the object",
         Str("onCuePoint") + Ecma(2, {{"name", Str("c")}, {"time", Num(1)}}),
         0,
         true,
         {1, "c", "", {}}},
        {"negative time: the tag's",
         Str("onCuePoint") + CueObject("d", -5, "event"),
         800,
         true,
         {0.8, "d", "event", {}}},
        {"another script tag", Str("onTextData") + CueObject("e", 1, "event"), 0, false, {}},
        {"cut short", (Str("onCuePoint") + CueObject("f", 1, "event")).substr(0, 20), 0, false, {}},
        {"no object", Str("onCuePoint") + Num(3), 0, false, {}},
    };
    for (const TagCase& c : cases) {
        const Bytes body = ToBytes(c.body);
        const std::optional<flv::CuePoint> p =
            flv::ParseOnCuePoint(body.data(), body.size(), c.tagMs);
        ASSERT_EQ(p.has_value(), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(*p, c.expected) << c.what;
        }
    }
}

TEST(FlvCuePoints, ReadsTheMetadataArrayPassingOverWhatIsNoCuePoint)
{
    const Bytes value =
        ToBytes(Strict({CueObject("one", 1, "navigation"), Num(7), Obj({{"name", Str("no time")}}),
                        CueObject("two", 2.5, "event")}));
    const std::vector<flv::CuePoint> points = flv::ParseCuePointArray(value.data(), value.size());
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].name, "one");
    EXPECT_EQ(points[1].time, 2.5);
    const Bytes notArray = ToBytes(CueObject("x", 1, "event"));
    EXPECT_TRUE(flv::ParseCuePointArray(notArray.data(), notArray.size()).empty());
}

TEST(FlvCuePoints, WrittenPointsReadBackTheSame)
{
    const flv::CuePoint p{61.04, "Chapter \xC3\xA9", "navigation", {{"k", "v"}}};
    const std::vector<std::uint8_t> body = flv::OnCuePointBody(p);
    EXPECT_EQ(flv::ParseOnCuePoint(body.data(), body.size(), 0), p);
    const std::vector<std::uint8_t> array = flv::CuePointArrayValue({p, p});
    EXPECT_EQ(flv::ParseCuePointArray(array.data(), array.size()),
              (std::vector<flv::CuePoint>{p, p}));
}

TEST(FlvCuePoints, ListKeepsTimeOrderAndOneOfEachPoint)
{
    flv::CuePointList list;
    list.Add({5, "b", "event", {}});
    list.Add({1, "a", "navigation", {}});
    list.Add({5, "b", "navigation", {}}); // the same point declared both ways
    list.Add({5, "c", "event", {}});
    ASSERT_EQ(list.points().size(), 3u);
    EXPECT_EQ(list.points()[0].name, "a");
    EXPECT_EQ(list.points()[1].name, "b");
    EXPECT_EQ(list.points()[2].name, "c");
}

TEST(FlvCuePoints, TimeTextHasHoursMinutesSecondsAndMilliseconds)
{
    EXPECT_EQ(flv::CueTimeText(0), "00:00:00.000");
    EXPECT_EQ(flv::CueTimeText(3723.25), "01:02:03.250");
    EXPECT_EQ(flv::CueTimeText(59.9996), "00:01:00.000");
}

// A clip of 4 s with a cue point in its metadata, one as a tag, and one as
// both; `late` adds a tag whose point lies past the end.
Bytes ClipWithCuePoints(bool late)
{
    testsupport::FlvWriter w;
    w.Tag(18, 0,
          factsfixtures::MetaDataBody(
              {{"duration", Num(4)},
               {"cuePoints", Strict({CueObject("Start", 0, "navigation"),
                                     CueObject("Middle", 2, "navigation")})}}));
    factsfixtures::AppendClip(w, 100, 25);
    w.Tag(18, 2000, ToBytes(Str("onCuePoint") + CueObject("Middle", 2, "navigation")));
    w.Tag(18, 3000, ToBytes(Str("onCuePoint") + CueObject("Event", 3, "event")));
    if (late)
        w.Tag(18, 3000, ToBytes(Str("onCuePoint") + CueObject("Gone", 90, "navigation")));
    return w.bytes();
}

TEST(FlvCuePoints, TheScanFindsTagsAndDeclaredPointsOnce)
{
    const Bytes file = ClipWithCuePoints(false);
    flv::FlvFacts facts;
    ASSERT_TRUE(flv::ReadFactsFromBuffer(file.data(), file.size(), facts).accepted());
    ASSERT_EQ(facts.cuePoints.points().size(), 3u);
    EXPECT_EQ(facts.cuePoints.points()[0].name, "Start");
    EXPECT_EQ(facts.cuePoints.points()[1].name, "Middle");
    EXPECT_EQ(facts.cuePoints.points()[2].type, "event");
}

TEST(FlvCuePoints, CheckNamesOnlyThePointPastTheEnd)
{
    for (bool late : {false, true}) {
        const Bytes file = ClipWithCuePoints(late);
        const flv::CheckReport r = flv::CheckBuffer(file.data(), file.size());
        EXPECT_EQ(r.facts.cuePoints.points().size(), late ? 4u : 3u);
        EXPECT_EQ(r.counts[static_cast<std::size_t>(flv::FindingKind::CuePoint)], late ? 1u : 0u);
        if (late) {
            bool named = false;
            for (const flv::Finding& f : r.findings)
                named |= f.kind == flv::FindingKind::CuePoint &&
                         f.detail.find("\"Gone\" at 00:01:30.000") != std::string::npos;
            EXPECT_TRUE(named);
        }
    }
}

} // namespace
