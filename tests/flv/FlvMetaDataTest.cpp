// The onMetaData reader: values in file order, the keyframes index, every
// other property kept as its bytes, and tags built to take memory or time.
#include "AllocationCount.h"
#include "FactsFixtures.h"

#include "flv/container/FlvMetaData.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace amf0bytes;
using factsfixtures::Bytes;
using factsfixtures::MetaDataBody;
using factsfixtures::ToBytes;

namespace {

bool Parse(const Bytes& body, flv::FlvMetaData& out)
{
    return flv::ParseOnMetaData(body.data(), body.size(), out);
}

TEST(FlvMetaData, DeclaredValuesAndOtherProperties)
{
    Bytes body = MetaDataBody({{"duration", Num(30)},
                               {"title", Str("A day at the sea")},
                               {"width", Num(320)},
                               {"stereo", Bool(true)},
                               {"duration", Num(99)}, // a second one does not count
                               {"creationdate", Date(1.2e12)},
                               {"videocodecid", Str("7")},
                               {"keyframes", factsfixtures::Keyframes({13, 900}, {0, 2})}});
    flv::FlvMetaData m;
    ASSERT_TRUE(Parse(body, m));
    EXPECT_EQ(m.Number("duration"), 30);
    EXPECT_EQ(m.Number("width"), 320);
    EXPECT_EQ(m.Boolean("stereo"), true);
    EXPECT_EQ(m.Number("height"), std::nullopt);
    // Declared with another type: found, but not as a number.
    ASSERT_NE(m.Find("videocodecid"), nullptr);
    EXPECT_EQ(m.Number("videocodecid"), std::nullopt);
    ASSERT_TRUE(m.keyframes.wellFormed);
    EXPECT_EQ(m.keyframes.filepositions, (std::vector<double>{13, 900}));
    EXPECT_EQ(m.keyframes.times, (std::vector<double>{0, 2}));
    ASSERT_EQ(m.properties.size(), 8u);
    EXPECT_EQ(m.properties[1].name, "title");
    EXPECT_EQ(m.properties[1].value, ToBytes(Str("A day at the sea")));
    EXPECT_EQ(m.properties[5].value, ToBytes(Date(1.2e12)));
}

TEST(FlvMetaData, WithoutPropertiesTheDeclaredValuesAndIndexAreReadAllTheSame)
{
    const Bytes body = MetaDataBody({{"title", Str("A day at the sea")},
                                     {"width", Num(320)},
                                     {"keyframes", factsfixtures::Keyframes({13, 900}, {0, 2})}});
    flv::FlvMetaData m;
    ASSERT_TRUE(flv::ParseOnMetaData(body.data(), body.size(), m, false));
    EXPECT_EQ(m.Number("width"), 320);
    EXPECT_EQ(m.keyframes.filepositions, (std::vector<double>{13, 900}));
    EXPECT_TRUE(m.properties.empty());
    // A fault is found all the same.
    const Bytes cut(body.begin(), body.end() - 4);
    EXPECT_FALSE(flv::ParseOnMetaData(cut.data(), cut.size(), m, false));
}

TEST(FlvMetaData, ObjectsNamesAndFaults)
{
    flv::FlvMetaData m;
    // An object instead of an ECMA array, and an ECMA array whose count lies.
    EXPECT_TRUE(Parse(ToBytes(Str("onMetaData") + Obj({{"width", Num(8)}})), m));
    EXPECT_EQ(m.Number("width"), 8);
    EXPECT_TRUE(Parse(ToBytes(Str("onMetaData") + Ecma(1000, {{"height", Num(6)}})), m));
    EXPECT_EQ(m.Number("height"), 6);
    // Other names, cut bodies, values the reader does not take.
    EXPECT_FALSE(Parse(ToBytes(Str("onCuePoint") + Ecma(0, {})), m));
    Bytes cut = MetaDataBody({{"duration", Num(30)}});
    cut.resize(cut.size() - 4);
    EXPECT_FALSE(Parse(cut, m));
    EXPECT_FALSE(Parse(ToBytes(Str("onMetaData") + Ecma(1, {{"x", "\x07\x00\x01"}})), m));
    EXPECT_FALSE(Parse(ToBytes(Str("onMetaData") + "\x08\x00\x00\x00\x01" + Key("a") + Num(1)), m));
    // A whole value that is no object declares nothing.
    EXPECT_TRUE(Parse(ToBytes(Str("onMetaData") + Null()), m));
    EXPECT_TRUE(m.values.empty());

    const Bytes cue = ToBytes(Str("onCuePoint") + Obj({{"name", Str("a")}}));
    EXPECT_EQ(flv::ScriptDataName(cue.data(), cue.size()), "onCuePoint");
    EXPECT_EQ(flv::ParseScriptData(cue.data(), cue.size()), cue.size());
    EXPECT_EQ(flv::ParseScriptData(cue.data(), cue.size() - 1), 0u);
    const Bytes number = ToBytes(Num(3));
    EXPECT_EQ(flv::ScriptDataName(number.data(), number.size()), std::nullopt);
}

TEST(FlvMetaData, KeyframeIndexFaults)
{
    const struct
    {
        const char* what;
        std::string keyframes;
    } cases[] = {
        {"lengths differ", factsfixtures::Keyframes({13, 900}, {0})},
        {"a position that is no number", Obj({{"filepositions", Strict({Num(13), Str("900")})},
                                              {"times", factsfixtures::Numbers({0, 2})}})},
        {"times missing", Obj({{"filepositions", factsfixtures::Numbers({13})}})},
        {"not an object", factsfixtures::Numbers({13})},
    };
    for (const auto& c : cases) {
        flv::FlvMetaData m;
        ASSERT_TRUE(Parse(MetaDataBody({{"keyframes", c.keyframes}}), m)) << c.what;
        EXPECT_TRUE(m.keyframes.present) << c.what;
        EXPECT_FALSE(m.keyframes.wellFormed) << c.what;
    }
}

// Counts that claim far more than the tag holds reserve nothing for it, and
// large values pass in time and memory in proportion to their bytes.
TEST(FlvMetaData, HostileCountsTakeNeitherMemoryNorTime)
{
    const std::string claimsAll = std::string("\x0A\xFF\xFF\xFF\xFF", 5) + Num(1);
    const std::string claims16M = std::string("\x0A\x00\xFF\xFF\xFF", 5) + Num(1) + Num(2);
    // 4 MB of nulls in an array: a tree of them would take 100 times that.
    std::string nulls = std::string("\x0A", 1) + Be(4000000, 4) + std::string(4000000, '\x05');
    std::string deep;
    for (int i = 0; i < 70; ++i)
        deep += "\x03" + Key("a");
    deep += Null();
    for (int i = 0; i < 70; ++i)
        deep += End();
    const struct
    {
        const char* what;
        Bytes body;
        bool parses;
    } cases[] = {
        {"filepositions claims 4 G entries",
         MetaDataBody({{"keyframes", Obj({{"filepositions", claimsAll}, {"times", claimsAll}})}}),
         false},
        {"times claims 16.7 M entries",
         MetaDataBody({{"keyframes", Obj({{"filepositions", factsfixtures::Numbers({13})},
                                          {"times", claims16M}})}}),
         false},
        {"ECMA array claims 4 G properties",
         ToBytes(Str("onMetaData") + std::string("\x08\xFF\xFF\xFF\xFF", 5) + End()), true},
        {"a title of 4 M nulls", MetaDataBody({{"title", nulls}}), true},
        {"nesting past the limit", MetaDataBody({{"x", deep}}), false},
    };
    for (const auto& c : cases) {
        flv::FlvMetaData m;
        const auto start = std::chrono::steady_clock::now();
        AllocationCount count;
        const bool parsed = Parse(c.body, m);
        const std::size_t allocated = count.bytes();
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(parsed, c.parses) << c.what;
        // Kept bytes and small bookkeeping: about twice the tag at most.
        EXPECT_LT(allocated, 2 * c.body.size() + 4096) << c.what;
        EXPECT_LT(took, std::chrono::seconds(2)) << c.what;
    }
}

} // namespace
