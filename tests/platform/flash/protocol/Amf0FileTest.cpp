#include "Amf0.h"

#include "Amf0Bytes.h"
#include "support/FfmpegFixture.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace amf0bytes;
using flash::ReadFlvMetaData;
using flash::Value;

namespace {

std::string Tag(unsigned type, const std::string& body)
{
    return std::string(1, static_cast<char>(type)) + Be(body.size(), 3) + Be(0, 3) + Be(0, 1) +
           Be(0, 3) + body + Be(11 + body.size(), 4);
}

// FLV header with audio and video flags, then the first "previous tag size" of 0.
std::string FlvHeader()
{
    return std::string("FLV\x01\x05\x00\x00\x00\x09", 9) + Be(0, 4);
}

std::string ScriptTag(const std::string& name, const std::string& value)
{
    return Tag(18, Str(name) + value);
}

class Amf0File : public ::testing::Test
{
protected:
    // Each test runs in its own process beside the others, so each writes into
    // a folder of its own: a shared name was read by one while another removed it.
    std::string Write(const std::string& bytes)
    {
        const auto path = m_dir.File("amf0file_" + std::to_string(m_count++) + ".flv");
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Missing() const { return m_dir.File("missing.flv"); }

private:
    testsupport::TempDir m_dir;
    int m_count = 0;
};

TEST_F(Amf0File, ReadsTheFirstOnMetaDataInFileOrder)
{
    const std::string meta = Ecma(5, {{"duration", Num(10.5)},
                                      {"width", Num(640)},
                                      {"height", Num(360)},
                                      {"framerate", Num(25)},
                                      {"keyframes", Obj({{"times", Strict({Num(0), Num(5)})}})}});
    const std::string file = FlvHeader() + Tag(8, std::string(40, '\x2F')) +
                             ScriptTag("onCuePoint", Obj({{"name", Str("cue")}})) +
                             Tag(9, std::string(100, '\x12')) + ScriptTag("onMetaData", meta) +
                             ScriptTag("onMetaData", Ecma(1, {{"duration", Num(99)}}));
    const auto value = ReadFlvMetaData(Write(file));
    ASSERT_TRUE(value);
    const Value expected = Value::Object(
        {{"duration", Value::Number(10.5)},
         {"width", Value::Number(640)},
         {"height", Value::Number(360)},
         {"framerate", Value::Number(25)},
         {"keyframes",
          Value::Object({{"times", Value::Array({Value::Number(0), Value::Number(5)})}})}});
    EXPECT_EQ(*value, expected);
}

TEST_F(Amf0File, HonoursTheHeaderSize)
{
    // A header that declares 13 bytes has 4 bytes of padding before the first tag size.
    const std::string file = std::string("FLV\x01\x01\x00\x00\x00\x0D", 9) + "pad!" + Be(0, 4) +
                             ScriptTag("onMetaData", Obj({{"a", Bool(true)}}));
    EXPECT_EQ(ReadFlvMetaData(Write(file)), Value::Object({{"a", Value::Boolean(true)}}));
}

TEST_F(Amf0File, FindsNothingWhereThereIsNone)
{
    const std::string good = FlvHeader() + ScriptTag("onMetaData", Obj({{"a", Null()}}));
    const std::string cases[] = {
        "",
        "not an flv file at all, just text",
        std::string("FLV\x01\x05\x00\x00\x00\x05", 9) + Be(0, 4),        // header size too small
        FlvHeader(),                                                     // no tags
        FlvHeader() + Tag(9, "video") + ScriptTag("onCuePoint", Null()), // no metadata
        good.substr(0, good.size() - 10),                                // truncated tag body
        FlvHeader() + Tag(18, std::string("\x02\x00", 2)),               // broken script data
        // Encrypted (filtered) script tag.
        FlvHeader() + Tag(18 | 0x20, Str("onMetaData") + Obj({{"a", Null()}})),
        // Metadata behind more than 1 MiB of other tags is not searched for.
        FlvHeader() + Tag(9, std::string(1 << 20, '\0')) + ScriptTag("onMetaData", Obj({})),
    };
    for (const auto& bytes : cases)
        EXPECT_FALSE(ReadFlvMetaData(Write(bytes))) << bytes.size() << " bytes";
    EXPECT_FALSE(ReadFlvMetaData(Missing()));
    EXPECT_TRUE(ReadFlvMetaData(Write(good)));
}

} // namespace
