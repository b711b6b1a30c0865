#include "ExternalInterfaceXml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using flash::Invoke;
using flash::ParseInvoke;
using flash::ParseValue;
using flash::SerializeInvoke;
using flash::SerializeValue;
using flash::Value;

namespace {

std::string Nested(int levels, const std::string& inner)
{
    std::string xml;
    for (int i = 0; i < levels; ++i)
        xml += "<array><property id=\"0\">";
    xml += inner;
    for (int i = 0; i < levels; ++i)
        xml += "</property></array>";
    return xml;
}

struct ValueCase
{
    const char* xml;
    Value value;
};

TEST(ExternalInterfaceXml, ParsesEveryValueType)
{
    const ValueCase cases[] = {
        {"<undefined/>", Value::Undefined()},
        {"<null/>", Value::Null()},
        {"<null></null>", Value::Null()},
        {"<true/>", Value::Boolean(true)},
        {"<false/>", Value::Boolean(false)},
        {"<number>68.42105263157895</number>", Value::Number(68.42105263157895)},
        {"<number> -5 </number>", Value::Number(-5)},
        {"<number>1e+21</number>", Value::Number(1e21)},
        {"<number>-Infinity</number>", Value::Number(-INFINITY)},
        {"<string>abc</string>", Value::String("abc")},
        {"<string></string>", Value::String("")},
        {"<string/>", Value::String("")},
        {"<string> a b </string>", Value::String(" a b ")},
        {"<array/>", Value::Array({})},
        {"<array><property id=\"0\"><number>1</number></property>"
         "<property id=\"1\"><string>x</string></property></array>",
         Value::Array({Value::Number(1), Value::String("x")})},
        {"<object>\n  <property id=\"b\"><true/></property>\n  <property "
         "id='a'><null/></property>\n"
         "</object>",
         Value::Object({{"b", Value::Boolean(true)}, {"a", Value::Null()}})},
        {"<object><property id=\"k\"><object><property id=\"in\"><array/></property></object>"
         "</property></object>",
         Value::Object({{"k", Value::Object({{"in", Value::Array({})}})}})},
    };
    for (const auto& c : cases) {
        const auto v = ParseValue(c.xml);
        ASSERT_TRUE(v) << c.xml;
        EXPECT_EQ(*v, c.value) << c.xml;
    }
    const auto nan = ParseValue("<number>NaN</number>");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(nan->number));
}

TEST(ExternalInterfaceXml, WritesEveryValueType)
{
    const ValueCase cases[] = {
        {"<undefined/>", Value::Undefined()},
        {"<null/>", Value::Null()},
        {"<true/>", Value::Boolean(true)},
        {"<false/>", Value::Boolean(false)},
        {"<number>68.42</number>", Value::Number(68.42)},
        {"<number>0</number>", Value::Number(-0.0)},
        {"<number>NaN</number>", Value::Number(NAN)},
        {"<string>a&amp;b&lt;c&gt;d\"e'f\\g</string>", Value::String("a&b<c>d\"e'f\\g")},
        {"<array><property id=\"0\"><number>1</number></property>"
         "<property id=\"1\"><undefined/></property></array>",
         Value::Array({Value::Number(1), Value::Undefined()})},
        {"<object><property id=\"a&quot;&amp;\"><string></string></property></object>",
         Value::Object({{"a\"&", Value::String("")}})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerializeValue(c.value), c.xml);
}

TEST(ExternalInterfaceXml, ValuesRoundTrip)
{
    const std::string path = "C:\\Videos\\a&b<c>\"d\"\\caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.flv";
    const Value values[] = {
        Value::String(path),
        Value::Number(-1.5e-300),
        Value::Object({{"z", Value::Number(3)},
                       {"a<&>\"'", Value::Array({Value::String(path), Value::Null()})},
                       {"", Value::Boolean(false)}}),
        Value::Array({Value::Array({Value::Array({Value::Undefined()})}), Value::Object({})}),
    };
    for (const auto& v : values) {
        const auto back = ParseValue(SerializeValue(v));
        ASSERT_TRUE(back) << SerializeValue(v);
        EXPECT_EQ(*back, v);
    }
}

TEST(ExternalInterfaceXml, DecodesEntitiesAndCharacterReferences)
{
    const std::pair<const char*, const char*> cases[] = {
        {"&amp;&lt;&gt;&quot;&apos;", "&<>\"'"},
        {"&#65;&#x42;&#x0043;", "ABC"},
        {"&#233;", "\xC3\xA9"},
        {"&#x20AC;", "\xE2\x82\xAC"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"},
        {"a&amp;amp;b", "a&amp;b"},
    };
    for (const auto& [text, decoded] : cases) {
        const auto v = ParseValue(std::string("<string>") + text + "</string>");
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(v->string, decoded) << text;
        const auto inv = ParseInvoke(std::string("<invoke name=\"") + text + "\"/>");
        ASSERT_TRUE(inv) << text;
        EXPECT_EQ(inv->name, decoded) << text;
    }
}

TEST(ExternalInterfaceXml, ParsesRequests)
{
    const auto open = ParseInvoke("<invoke name=\"OpenFLV\" returntype=\"xml\"><arguments>"
                                  "<string>C:\\a&amp;b</string></arguments></invoke>");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->name, "OpenFLV");
    ASSERT_EQ(open->arguments.size(), 1u);
    EXPECT_EQ(open->arguments[0], Value::String("C:\\a&b"));

    const auto hit = ParseInvoke("  <invoke name='ptInRect'>\n<arguments><number>12</number>"
                                 "<number>-3</number></arguments></invoke>\r\n");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name, "ptInRect");
    EXPECT_EQ(hit->arguments, (std::vector<Value>{Value::Number(12), Value::Number(-3)}));

    for (const char* none : {"<invoke name=\"PausePlay\"></invoke>",
                             "<invoke name=\"PausePlay\" returntype=\"xml\"><arguments/></invoke>",
                             "<invoke returntype=\"xml\" name=\"PausePlay\"><arguments></arguments>"
                             "</invoke>",
                             "<invoke name = \"PausePlay\" />"}) {
        const auto inv = ParseInvoke(none);
        ASSERT_TRUE(inv) << none;
        EXPECT_EQ(inv->name, "PausePlay") << none;
        EXPECT_TRUE(inv->arguments.empty()) << none;
    }
}

TEST(ExternalInterfaceXml, RequestsRoundTrip)
{
    const std::string path = "/home/u/Vid\xC3\xA9os/a&b <c> \"d\" 'e' \\f\\.flv";
    const Invoke invoke{"Open\"&<FLV",
                        {Value::String(path), Value::Number(5), Value::Boolean(true),
                         Value::Object({{"k", Value::Array({Value::Null()})}})}};
    const std::string xml = SerializeInvoke(invoke);
    EXPECT_TRUE(xml.starts_with("<invoke name=\"Open&quot;&amp;&lt;FLV\" returntype=\"xml\">"))
        << xml;
    const auto back = ParseInvoke(xml);
    ASSERT_TRUE(back) << xml;
    EXPECT_EQ(back->name, invoke.name);
    EXPECT_EQ(back->arguments, invoke.arguments);
}

TEST(ExternalInterfaceXml, RefusesMalformedInput)
{
    const char* values[] = {
        "",
        "   ",
        "<string>a</string><string>b</string>",
        "<string>a",
        "<string>a</strin>",
        "<string>a<b</string>",
        "<string>a & b</string>",
        "<string>&amp</string>",
        "<string>&unknown;</string>",
        "<string>&#;</string>",
        "<string>&#x;</string>",
        "<string>&#0;</string>",
        "<string>&#xD800;</string>",
        "<string>&#x110000;</string>",
        "<string>&#99999999999;</string>",
        "<string>&#12a;</string>",
        "<string x=\"1\">a</string>",
        "<number></number>",
        "<number/>",
        "<number>12px</number>",
        "<number>inf</number>",
        "<number>nan</number>",
        "<number>0x10</number>",
        "<number>1 2</number>",
        "<number>1e999</number>",
        "<true>x</true>",
        "<bool/>",
        "<array><number>1</number></array>",
        "<array><property><number>1</number></property></array>",
        "<array><property id=\"0\"></property></array>",
        "<array><property id=\"0\"/></array>",
        "<array><property id=\"0\" x=\"1\"><null/></property></array>",
        "<array><property id=\"0\"><null/><null/></property></array>",
        "<array><property id=\"0><null/></property></array>",
        "<array><property id=\"0\"><null/></property></object>",
        "<object><property id=\"a<\"><null/></property></object>",
        "<object",
        "<>",
        "</string>",
        "<!-- c --><null/>",
        "null",
    };
    for (const char* xml : values)
        EXPECT_FALSE(ParseValue(xml)) << xml;

    const char* requests[] = {
        "",
        "<invoke></invoke>",
        "<invoke name=\"a\" name=\"b\"></invoke>",
        "<invoke name=\"a\" other=\"b\"></invoke>",
        "<invoke name=\"a\"returntype=\"xml\"></invoke>",
        "<invoke name=a></invoke>",
        "<invoke name=\"a\">",
        "<invoke name=\"a\"><arguments></invoke>",
        "<invoke name=\"a\"><arguments></arguments>",
        "<invoke name=\"a\"><arguments x=\"1\"></arguments></invoke>",
        "<invoke name=\"a\"><args></args></invoke>",
        "<invoke name=\"a\"><arguments></arguments><arguments></arguments></invoke>",
        "<invoke name=\"a\"><arguments>text</arguments></invoke>",
        "<invoke name=\"a\"><arguments><bad/></arguments></invoke>",
        "<invoke name=\"a\"></invoke>x",
        "<invoke name=\"a\"></invoke><invoke name=\"b\"></invoke>",
        "<call name=\"a\"></call>",
        "<null/>",
    };
    for (const char* xml : requests)
        EXPECT_FALSE(ParseInvoke(xml)) << xml;
}

TEST(ExternalInterfaceXml, RefusesEveryTruncation)
{
    const std::string xml = SerializeInvoke(
        {"f", {Value::String("a&b"), Value::Object({{"k", Value::Array({Value::Number(1)})}})}});
    ASSERT_TRUE(ParseInvoke(xml));
    for (std::size_t n = 0; n < xml.size(); ++n)
        EXPECT_FALSE(ParseInvoke(xml.substr(0, n))) << xml.substr(0, n);
}

TEST(ExternalInterfaceXml, LimitsNesting)
{
    // The outermost container is at depth 0; the null inside the last one is one deeper.
    EXPECT_TRUE(ParseValue(Nested(flash::kMaxValueDepth, "<null/>")));
    EXPECT_FALSE(ParseValue(Nested(flash::kMaxValueDepth + 1, "<null/>")));
    const std::string request = "<invoke name=\"f\"><arguments>" +
                                Nested(flash::kMaxValueDepth + 2, "<null/>") +
                                "</arguments></invoke>";
    EXPECT_FALSE(ParseInvoke(request));
    // Far deeper than any stack would take, were the limit missing.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<object><property id=\"a\">";
    EXPECT_FALSE(ParseValue(deep));
}

} // namespace
