// The bounded metadata path: the reader's limits, the lines made of what it
// kept, and the two bombs (a strict array of 16.7 million nulls, a million
// keys) read within bounds.
#include "MetaInfoText.h"
#include "Amf0.h"

#include "Amf0Bombs.h"
#include "Amf0Bytes.h"
#include "support/Process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

using namespace amf0bytes;
using flash::Amf0Limits;
using flash::MetaInfoText;
using flash::ReadScriptData;
using flash::Value;
using testsupport::Lines;

namespace {

Amf0Limits Limits(std::size_t entries, std::size_t values = Amf0Limits::kNone,
                  std::size_t text = Amf0Limits::kNone)
{
    Amf0Limits limits;
    limits.maxEntries = entries;
    limits.maxValues = values;
    limits.maxTextBytes = text;
    return limits;
}

std::string Body(const std::string& value)
{
    return Str("onMetaData") + value;
}

std::vector<std::string> Nulls(int n)
{
    return std::vector<std::string>(std::size_t(n), Null());
}

struct LimitCase
{
    const char* what;
    std::string value;
    Amf0Limits limits;
    Value kept;
    std::size_t leftOut;
};

TEST(Amf0Limits, KeepARunFromTheStartAndCountWhatWasLeftOut)
{
    const LimitCase cases[] = {
        {"entries of a strict array", Strict(Nulls(10)), Limits(3),
         Value::Array({Value::Null(), Value::Null(), Value::Null()}), 7},
        {"entries of an object", Obj({{"a", Num(1)}, {"b", Num(2)}, {"c", Num(3)}}), Limits(2),
         Value::Object({{"a", Value::Number(1)}, {"b", Value::Number(2)}}), 1},
        // "b" would pass the text budget; after "ab" did not, nothing more is kept.
        {"text: names and strings", Obj({{"a", Str("xxxx")}, {"ab", Str("yyyy")}, {"b", Null()}}),
         Limits(100, Amf0Limits::kNone, 7), Value::Object({{"a", Value::String("xxxx")}}), 2},
        // What objects hold is bounded too, but only the value's own entries count.
        {"values at any depth",
         Obj({{"o", Strict({Num(1), Num(2), Num(3)})}, {"n", Num(4)}, {"p", Obj({})}}),
         Limits(100, 3), Value::Object({{"o", Value::Array({Value::Number(1), Value::Number(2)})}}),
         1},
        {"entries of what an object holds", Obj({{"o", Strict(Nulls(5))}, {"n", Null()}}),
         Limits(2),
         Value::Object({{"o", Value::Array({Value::Null(), Value::Null()})}, {"n", Value::Null()}}),
         0},
        {"no limits", Strict(Nulls(3)), Amf0Limits(),
         Value::Array({Value::Null(), Value::Null(), Value::Null()}), 0},
    };
    for (const LimitCase& c : cases) {
        const auto script = ReadScriptData(Body(c.value), c.limits);
        ASSERT_TRUE(script) << c.what;
        EXPECT_EQ(script->value, c.kept) << c.what;
        EXPECT_EQ(script->leftOut, c.leftOut) << c.what;
    }
}

TEST(Amf0Limits, WhatIsLeftOutMustStillBeWellFormed)
{
    // Past the limit the rest is read to its end: a broken tail fails the value.
    std::string broken = Strict(Nulls(5));
    broken.back() = '\x04';
    EXPECT_FALSE(ReadScriptData(Body(broken), Limits(2)));
    EXPECT_FALSE(ReadScriptData(Body(Obj({{"a", Null()}, {"b", Null()}}).substr(0, 9)), Limits(1)));
    // A count that the bytes left cannot hold is refused before anything is kept.
    EXPECT_FALSE(ReadScriptData(Body(std::string("\x0A\x00\xFF\xFF\xFF", 5) + Null()), Limits(1)));
}

TEST(Amf0Limits, BareStringIsCutToTheTextBudget)
{
    const auto script = ReadScriptData(Body(LongStr(std::string(100, 'x'))), Limits(10, 10, 8));
    ASSERT_TRUE(script);
    EXPECT_EQ(script->value, Value::String("xxxxxxxx"));
}

struct TextCase
{
    const char* what;
    Value value;
    const char* text;
};

TEST(MetaInfoText, OneLinePerScalarPropertyInFileOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const TextCase cases[] = {
        {"numbers as a script writes them",
         Value::Object({{"duration", Value::Number(12.5)},
                        {"width", Value::Number(640)},
                        {"big", Value::Number(1e21)},
                        {"tiny", Value::Number(1e-7)},
                        {"nan", Value::Number(nan)},
                        {"minus zero", Value::Number(-0.0)}}),
         "duration = 12.5\nwidth = 640\nbig = 1e+21\ntiny = 1e-7\nnan = NaN\nminus zero = 0"},
        {"other scalars",
         Value::Object({{"stereo", Value::Boolean(true)},
                        {"hasCuePoints", Value::Boolean(false)},
                        {"encoder", Value::String("Lavf 60")},
                        {"nothing", Value::Null()},
                        {"unknown", Value::Undefined()}}),
         "stereo = true\nhasCuePoints = false\nencoder = Lavf 60\nnothing = null\n"
         "unknown = undefined"},
        {"objects and arrays are not shown",
         Value::Object({{"keyframes", Value::Object({{"times", Value::Array({})}})},
                        {"list", Value::Array({Value::Number(1)})},
                        {"width", Value::Number(320)}}),
         "width = 320"},
        {"an array's entries by index", Value::Array({Value::Null(), Value::Number(2)}),
         "0 = null\n1 = 2"},
        {"nothing to show", Value::Object({}), ""},
        {"a bare value shows nothing", Value::Number(3), ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(MetaInfoText(c.value), c.text) << c.what;
}

TEST(MetaInfoText, AtMostAThousandLinesAnd64KiBThenOneLineOfWhatWasLeftOut)
{
    std::vector<std::pair<std::string, Value>> many;
    for (int i = 0; i < 1500; ++i)
        many.emplace_back("k" + std::to_string(i), Value::Number(i));
    auto lines = Lines(MetaInfoText(Value::Object(many)));
    ASSERT_EQ(lines.size(), flash::kMaxMetaInfoLines + 1);
    EXPECT_EQ(lines[999], "k999 = 999");
    EXPECT_EQ(lines.back(), "(500 more entries left out)");

    // Ten lines of 10 000 bytes: six fit in 64 KiB, with the line ends.
    std::vector<std::pair<std::string, Value>> wide;
    for (int i = 0; i < 10; ++i)
        wide.emplace_back(std::to_string(i), Value::String(std::string(10000 - 4, 'w')));
    wide.emplace_back("short", Value::Null());
    const std::string text = MetaInfoText(Value::Object(wide));
    lines = Lines(text);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines.back(), "(5 more entries left out)");
    EXPECT_LE(text.size() - lines.back().size() - 1, flash::kMaxMetaInfoBytes);

    // Entries the reader dropped are counted in the same line.
    EXPECT_EQ(MetaInfoText(Value::Object({{"a", Value::Null()}}), 1),
              "a = null\n(1 more entry left out)");
    EXPECT_EQ(MetaInfoText(Value::Object({}), 3), "(3 more entries left out)");
}

TEST(MetaInfoText, BombsAreReadWithinBounds)
{
    for (const Bomb& bomb : {Nulls16M(), MillionKeys()}) {
        SCOPED_TRACE(bomb.what);
        ASSERT_LE(bomb.body.size(), 0xFFFFFFu);
        const auto script = ReadScriptData(bomb.body, flash::MetaInfoLimits());
        ASSERT_TRUE(script);
        EXPECT_EQ(script->value.members.size(), flash::kMaxMetaInfoLines);
        EXPECT_EQ(script->leftOut, bomb.entries - flash::kMaxMetaInfoLines);
        const auto lines = Lines(MetaInfoText(script->value, script->leftOut));
        ASSERT_EQ(lines.size(), flash::kMaxMetaInfoLines + 1);
        EXPECT_EQ(lines.back(),
                  "(" + std::to_string(bomb.entries - 1000) + " more entries left out)");
    }
#ifndef __SANITIZE_ADDRESS__
    // The bodies themselves are 16 MiB and 10 MiB of it. (Under the address
    // sanitizer its shadow and held-back memory would count too.)
    EXPECT_LT(testsupport::PeakMemoryMiB(), 200);
#endif
}

} // namespace
