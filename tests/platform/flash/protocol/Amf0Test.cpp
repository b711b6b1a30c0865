#include "Amf0.h"

#include "Amf0Bytes.h"

#include <gtest/gtest.h>

using namespace amf0bytes;
using flash::ReadAmf0Value;
using flash::ReadScriptData;
using flash::Value;

namespace {

std::optional<Value> ReadAll(const std::string& bytes)
{
    std::size_t pos = 0;
    auto v = ReadAmf0Value(bytes, pos);
    if (v) {
        EXPECT_EQ(pos, bytes.size()) << "a value must be read to its last byte";
    } else {
        EXPECT_EQ(pos, 0u) << "a failed read must not move";
    }
    return v;
}

struct Case
{
    const char* what;
    std::string bytes;
    Value value;
};

TEST(Amf0, ReadsEveryValueType)
{
    const std::string longText(70000, 'q');
    const Case cases[] = {
        {"number", Num(29.97), Value::Number(29.97)},
        {"negative number", Num(-1e300), Value::Number(-1e300)},
        {"true", Bool(true), Value::Boolean(true)},
        {"false", Bool(false), Value::Boolean(false)},
        {"any non-zero byte is true", std::string("\x01\x7F", 2), Value::Boolean(true)},
        {"string", Str("onMetaData"), Value::String("onMetaData")},
        {"empty string", Str(""), Value::String("")},
        {"utf-8 string", Str("caf\xC3\xA9"), Value::String("caf\xC3\xA9")},
        {"long string", LongStr(longText), Value::String(longText)},
        {"null", Null(), Value::Null()},
        {"undefined", Undef(), Value::Undefined()},
        {"date", Date(1.2e12), Value::Number(1.2e12)},
        {"object in file order",
         Obj({{"width", Num(640)}, {"audiocodecid", Num(2)}, {"encoder", Str("x")}}),
         Value::Object({{"width", Value::Number(640)},
                        {"audiocodecid", Value::Number(2)},
                        {"encoder", Value::String("x")}})},
        {"empty object", Obj({}), Value::Object({})},
        {"ecma array", Ecma(2, {{"b", Num(1)}, {"a", Bool(true)}}),
         Value::Object({{"b", Value::Number(1)}, {"a", Value::Boolean(true)}})},
        {"ecma array count too small", Ecma(0, {{"x", Null()}, {"y", Undef()}}),
         Value::Object({{"x", Value::Null()}, {"y", Value::Undefined()}})},
        {"ecma array count too large", Ecma(99, {{"x", Null()}}),
         Value::Object({{"x", Value::Null()}})},
        {"strict array", Strict({Num(1), Str("two"), Null()}),
         Value::Array({Value::Number(1), Value::String("two"), Value::Null()})},
        {"empty strict array", Strict({}), Value::Array({})},
        {"nested keyframes",
         Obj({{"keyframes", Obj({{"times", Strict({Num(0), Num(2.5)})},
                                 {"filepositions", Strict({Num(13), Num(9000)})}})}}),
         Value::Object(
             {{"keyframes",
               Value::Object(
                   {{"times", Value::Array({Value::Number(0), Value::Number(2.5)})},
                    {"filepositions", Value::Array({Value::Number(13), Value::Number(9000)})}})}})},
        {"empty key that is not the end marker", Obj({{"", Num(4)}}),
         Value::Object({{"", Value::Number(4)}})},
    };
    for (const auto& c : cases) {
        const auto v = ReadAll(c.bytes);
        ASSERT_TRUE(v) << c.what;
        EXPECT_EQ(*v, c.value) << c.what;
    }
}

TEST(Amf0, AdvancesPastEachValue)
{
    const std::string bytes = Num(1) + Str("ab") + Obj({{"k", Null()}}) + Bool(false);
    std::size_t pos = 0;
    EXPECT_EQ(ReadAmf0Value(bytes, pos), Value::Number(1));
    EXPECT_EQ(pos, 9u);
    EXPECT_EQ(ReadAmf0Value(bytes, pos), Value::String("ab"));
    EXPECT_EQ(ReadAmf0Value(bytes, pos), Value::Object({{"k", Value::Null()}}));
    EXPECT_EQ(ReadAmf0Value(bytes, pos), Value::Boolean(false));
    EXPECT_EQ(pos, bytes.size());
    EXPECT_FALSE(ReadAmf0Value(bytes, pos));
    std::size_t beyond = bytes.size() + 5;
    EXPECT_FALSE(ReadAmf0Value(bytes, beyond));
}

TEST(Amf0, RefusesEveryTruncation)
{
    const std::string values[] = {
        Num(3),
        Bool(true),
        Str("abc"),
        LongStr("abc"),
        Date(5),
        Obj({{"a", Num(1)}, {"b", Str("x")}}),
        Ecma(2, {{"a", Strict({Num(1), Null()})}}),
        Strict({Str("a"), Obj({{"k", Undef()}})}),
    };
    for (const auto& bytes : values) {
        ASSERT_TRUE(ReadAll(bytes));
        for (std::size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(ReadAll(bytes.substr(0, n))) << "prefix of " << n << " bytes";
    }
}

TEST(Amf0, RefusesUnsupportedAndBadMarkers)
{
    const std::string bad[] = {
        std::string("\x04", 1),                 // movie clip
        std::string("\x07\x00\x01", 3),         // reference
        std::string("\x09", 1),                 // object end out of place
        std::string("\x0D", 1),                 // unsupported
        std::string("\x0F\x00\x00\x00\x00", 5), // XML document
        std::string("\x10\x00\x01"
                    "C\x00\x00\x09",
                    7), // typed object
        std::string("\x11", 1),
        // Only an empty key may precede the end marker.
        std::string("\x03\x00\x01"
                    "a\x09",
                    5), // AMF3 switch
        std::string("\xFF", 1),
        // A count far above the bytes present, which must not be reserved.
        std::string("\x0A\xFF\xFF\xFF\xFF\x05", 6),
        // An ECMA array that runs out of bytes before its end marker.
        std::string("\x08\x00\x00\x00\x01", 5) + Key("a") + Num(1),
        // An end marker whose type byte is not 0x09 reads as a property with an
        // empty key whose value is a bad marker.
        std::string("\x03\x00\x00\x08", 4),
    };
    for (const auto& bytes : bad)
        EXPECT_FALSE(ReadAll(bytes)) << static_cast<int>(static_cast<unsigned char>(bytes[0]));
}

TEST(Amf0, LimitsNesting)
{
    auto nested = [](int levels) {
        std::string inner = Null();
        for (int i = 0; i < levels; ++i)
            inner = (i % 2 ? Obj({{"o", inner}}) : Strict({inner}));
        return inner;
    };
    // The outermost container is at depth 0; the null inside the last one is one deeper.
    EXPECT_TRUE(ReadAll(nested(flash::kMaxAmfDepth)));
    EXPECT_FALSE(ReadAll(nested(flash::kMaxAmfDepth + 1)));
    // Reading past a value, whole or where the limits drop its entries,
    // takes the same nesting as reading it.
    flash::Amf0Limits keepNone;
    keepNone.maxEntries = 0;
    for (int levels : {flash::kMaxAmfDepth, flash::kMaxAmfDepth + 1}) {
        const std::string bytes = nested(levels);
        const bool fits = levels == flash::kMaxAmfDepth;
        std::size_t pos = 0;
        EXPECT_EQ(flash::SkipAmf0Value(bytes, pos), fits) << levels;
        EXPECT_EQ(pos, fits ? bytes.size() : 0u) << levels;
        EXPECT_EQ(ReadScriptData(Str("onMetaData") + bytes, keepNone).has_value(), fits) << levels;
    }
    std::string deep;
    for (int i = 0; i < 300000; ++i)
        deep += "\x03\x00\x01o";
    EXPECT_FALSE(ReadAll(deep));
}

TEST(Amf0, ReadsScriptData)
{
    const std::string body =
        Str("onMetaData") + Ecma(1, {{"duration", Num(12.5)}}) + std::string("\x00\x00\x09", 3);
    const auto script = ReadScriptData(body);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->name, "onMetaData");
    EXPECT_EQ(script->value, Value::Object({{"duration", Value::Number(12.5)}}));

    EXPECT_FALSE(ReadScriptData(""));
    EXPECT_FALSE(ReadScriptData(Str("onMetaData")));
    EXPECT_FALSE(ReadScriptData(Num(1) + Obj({})));
    EXPECT_FALSE(ReadScriptData(Str("onMetaData") + Obj({}).substr(0, 3)));
}

} // namespace
