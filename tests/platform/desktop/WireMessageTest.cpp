#include "WireMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace desktop;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Be(std::uint64_t v, int count)
{
    Bytes out;
    for (int i = count - 1; i >= 0; --i)
        out.push_back(i >= 8 ? 0 : static_cast<std::uint8_t>(v >> (8 * i)));
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A copy-data frame whose stated cbData may disagree with the bytes it holds.
Bytes CopyDataFrame(std::uint64_t dwData, std::uint32_t cbData, const std::string& data)
{
    return Cat({Be(1 + 12 + data.size(), 4), {0x02}, Be(dwData, 8), Be(cbData, 4), Text(data)});
}

struct ParseCase
{
    const char* name;
    Bytes input;
    WireStatus status;
    WireMessage expected; // when Complete
};

class ParseTable : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTable, ReadsTheFirstFrame)
{
    const ParseCase& c = GetParam();
    WireMessage out;
    const WireParse parse = ParseWireMessage(c.input.data(), c.input.size(), out);
    ASSERT_EQ(parse.status, c.status);
    if (c.status == WireStatus::Complete) {
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(parse.consumed, SerializeWireMessage(c.expected).size());
    } else {
        EXPECT_EQ(parse.consumed, 0u);
    }
}

const std::string kPath = "/home/u/clip one.flv";
const std::string kRecord = kPath + std::string(1, '\0');
const std::string kLongest(kMaxCopyDataBytes, 'a');

INSTANTIATE_TEST_SUITE_P(
    Frames, ParseTable,
    ::testing::Values(
        ParseCase{"Empty", {}, WireStatus::Incomplete, {}},
        ParseCase{"HalfHeader", {0, 0}, WireStatus::Incomplete, {}},
        ParseCase{"HeaderOnly", Be(5, 4), WireStatus::Incomplete, {}},
        ParseCase{"ZeroLength", Be(0, 4), WireStatus::Malformed, {}},
        ParseCase{"LengthOverLimit", Be(kMaxFrameLength + 1, 4), WireStatus::Malformed, {}},
        ParseCase{"HugeLength", {0xff, 0xff, 0xff, 0xff}, WireStatus::Malformed, {}},
        ParseCase{"UnknownType", Cat({Be(1, 4), {0x7f}}), WireStatus::Malformed, {}},
        ParseCase{"FindWindow",
                  Cat({Be(18, 4), {0x01}, Text("Tavrin ZAZ Uzeraz")}),
                  WireStatus::Complete,
                  {WireType::FindWindow, 0, "Tavrin ZAZ Uzeraz"}},
        ParseCase{"FindWindowEmptyTitle",
                  Cat({Be(1, 4), {0x01}}),
                  WireStatus::Complete,
                  {WireType::FindWindow, 0, ""}},
        ParseCase{"FindWindowTruncated",
                  Cat({Be(18, 4), {0x01}, Text("Tavrin")}),
                  WireStatus::Incomplete,
                  {}},
        ParseCase{
            "TitleOverLimit", Cat({Be(kMaxTitleBytes + 2, 4), {0x01}}), WireStatus::Malformed, {}},
        ParseCase{"CopyData",
                  CopyDataFrame(0x1234, kRecord.size(), kRecord),
                  WireStatus::Complete,
                  {WireType::CopyData, 0x1234, kRecord}},
        ParseCase{"CopyDataNoBytes",
                  CopyDataFrame(7, 0, ""),
                  WireStatus::Complete,
                  {WireType::CopyData, 7, ""}},
        ParseCase{"CopyDataLongest",
                  CopyDataFrame(1, kLongest.size(), kLongest),
                  WireStatus::Complete,
                  {WireType::CopyData, 1, kLongest}},
        ParseCase{"CopyDataOverPathLimit",
                  Cat({Be(1 + 12 + kMaxCopyDataBytes + 1, 4),
                       {0x02},
                       Be(1, 8),
                       Be(kMaxCopyDataBytes + 1, 4)}),
                  WireStatus::Malformed,
                  {}},
        ParseCase{"CopyDataSizeDisagrees", CopyDataFrame(1, 3, "ab"), WireStatus::Malformed, {}},
        ParseCase{"CopyDataSizeDisagreesBeforeBytes",
                  Cat({Be(1 + 12 + 10, 4), {0x02}, Be(1, 8), Be(9, 4)}),
                  WireStatus::Malformed,
                  {}},
        ParseCase{
            "CopyDataShorterThanFields", Cat({Be(1 + 11, 4), {0x02}}), WireStatus::Malformed, {}},
        ParseCase{"CopyDataWaitsForBytes",
                  Cat({Be(1 + 12 + 4, 4), {0x02}, Be(1, 8), Be(4, 4)}),
                  WireStatus::Incomplete,
                  {}},
        ParseCase{"Activate",
                  Cat({Be(9, 4), {0x03}, Be(0xfedcba9876543210ull, 8)}),
                  WireStatus::Complete,
                  {WireType::Activate, 0xfedcba9876543210ull, ""}},
        ParseCase{
            "ActivateShortBody", Cat({Be(5, 4), {0x03}, Be(1, 4)}), WireStatus::Malformed, {}},
        ParseCase{"WindowFoundNone",
                  Cat({Be(9, 4), {0x81}, Be(0, 8)}),
                  WireStatus::Complete,
                  {WireType::WindowFound, 0, ""}},
        ParseCase{"CopyDataDone",
                  Cat({Be(9, 4), {0x82}, Be(1, 8)}),
                  WireStatus::Complete,
                  {WireType::CopyDataDone, 1, ""}},
        ParseCase{
            "ActivateDoneLongBody", Cat({Be(10, 4), {0x83}, Be(1, 9)}), WireStatus::Malformed, {}},
        ParseCase{"TrailingBytesLeftForNext",
                  Cat({Be(9, 4), {0x83}, Be(1, 8), Be(9, 4), {0x83}}),
                  WireStatus::Complete,
                  {WireType::ActivateDone, 1, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WireMessage, RoundTripsEveryType)
{
    const std::vector<WireMessage> messages = {
        {WireType::FindWindow, 0, "Tavrin ZAZ Uzeraz"},
        {WireType::CopyData, ~0ull, std::string("a\0b\xff", 4)},
        {WireType::Activate, 42, ""},
        {WireType::WindowFound, 0x00ff00ff00ff00ffull, ""},
        {WireType::CopyDataDone, 1, ""},
        {WireType::ActivateDone, 0, ""},
    };
    for (const WireMessage& m : messages) {
        const Bytes frame = SerializeWireMessage(m);
        ASSERT_FALSE(frame.empty());
        // Every proper prefix only asks for more.
        for (std::size_t n = 0; n < frame.size(); ++n) {
            WireMessage out;
            EXPECT_EQ(ParseWireMessage(frame.data(), n, out).status, WireStatus::Incomplete) << n;
        }
        WireMessage out;
        const WireParse parse = ParseWireMessage(frame.data(), frame.size(), out);
        EXPECT_EQ(parse.status, WireStatus::Complete);
        EXPECT_EQ(parse.consumed, frame.size());
        EXPECT_EQ(out, m);
    }
}

TEST(WireMessage, RefusesToFrameWhatTheReaderWouldReject)
{
    const std::vector<WireMessage> messages = {
        {WireType::CopyData, 1, std::string(kMaxCopyDataBytes + 1, 'x')},
        {WireType::FindWindow, 0, std::string(kMaxTitleBytes + 1, 't')},
        {WireType::FindWindow, 5, "a title has no value"},
        {WireType::Activate, 1, "no bytes on an activation"},
        {static_cast<WireType>(0x55), 1, ""},
    };
    for (const WireMessage& m : messages)
        EXPECT_TRUE(SerializeWireMessage(m).empty()) << m.bytes.size();
}

} // namespace
