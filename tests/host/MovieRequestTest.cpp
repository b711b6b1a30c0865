#include "host/MovieRequest.h"
#include "res/ResourceIds.h"

#include "ExternalInterfaceXml.h"
#include "XmlEscape.h"

#include <gtest/gtest.h>

using flash::Value;

namespace {

TEST(EscapeXmlText, EscapesOnlyAmpersandAndLessThan)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a&b", "a&amp;b"},
        {"<tag>", "&lt;tag>"},
        {"&amp;", "&amp;amp;"},
        {"C:\\Videos\\\"q\" 'a' > caf\xC3\xA9", "C:\\Videos\\\"q\" 'a' > caf\xC3\xA9"},
        {"&&<<", "&amp;&amp;&lt;&lt;"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(flash::EscapeXml(text, flash::XmlPlace::CharacterData), escaped) << text;
}

TEST(MovieRequest, FillsTemplatesExactly)
{
    const std::pair<std::string, const char*> cases[] = {
        {BuildTextRequest(res::kReqOpenFLV, "C:\\a&b<c.flv"),
         "<invoke name=\"OpenFLV\"><arguments><string>C:\\a&amp;b&lt;c.flv</string></arguments>"
         "</invoke>"},
        {BuildTextRequest(res::kReqVolumeText, "="),
         "<invoke name=\"VolumeChanging\"><arguments><string>=</string></arguments></invoke>"},
        {BuildTextRequest(res::kReqAppMessage, "show_menu"),
         "<invoke name=\"onAppMessage\"><arguments><string>show_menu</string></arguments>"
         "</invoke>"},
        {BuildNumberRequest(res::kReqMovieSeeking, -5),
         "<invoke name=\"MovieSeeking\"><arguments><number>-5</number></arguments></invoke>"},
        {BuildNumberRequest(res::kReqSetZoomRate, 3),
         "<invoke name=\"SetZoomRate\"><arguments><number>3</number></arguments></invoke>"},
        {BuildNumberRequest(res::kReqVolumeNumber, 100),
         "<invoke name=\"VolumeChanging\"><arguments><number>100</number></arguments></invoke>"},
        {BuildNumberRequest(res::kReqSetWindowActive, 0),
         "<invoke name=\"SetWindowActive\"><arguments><number>0</number></arguments></invoke>"},
        {BuildNumbersRequest(res::kReqPtInRect, 12, 300),
         "<invoke name=\"ptInRect\"><arguments><number>12</number><number>300</number>"
         "</arguments></invoke>"},
        {BuildRequest(res::kReqPausePlay), "<invoke name=\"PausePlay\"></invoke>"},
        {BuildRequest(res::kReqResetLayout), "<invoke name=\"ResetLayout\"></invoke>"},
        {BuildRequest(res::kReqMute), "<invoke name=\"Mute\"></invoke>"},
        {BuildRequest(999), ""},
        {BuildTextRequest(999, "x"), ""},
    };
    for (const auto& [built, expected] : cases)
        EXPECT_EQ(built, expected);
}

TEST(MovieRequest, TextsReachTheMovieUnchanged)
{
    const std::string texts[] = {
        "C:\\Documents and Settings\\Me\\My Videos\\a&b.flv",
        "/home/me/Vid\xC3\xA9os/\xE6\x97\xA5\xE6\x9C\xAC & <x> \"q\" 'a' %s %d \\n.flv",
        "&amp;&lt;",
        "",
    };
    for (const auto& text : texts) {
        for (unsigned id : {res::kReqOpenFLV, res::kReqVolumeText, res::kReqAppMessage}) {
            const auto invoke = flash::ParseInvoke(BuildTextRequest(id, text));
            ASSERT_TRUE(invoke) << BuildTextRequest(id, text);
            ASSERT_EQ(invoke->arguments.size(), 1u);
            EXPECT_EQ(invoke->arguments[0], Value::String(text));
        }
    }
}

TEST(MovieRequest, NumbersReachTheMovie)
{
    struct Case
    {
        std::string request;
        const char* name;
        std::vector<Value> arguments;
    };
    const Case cases[] = {
        {BuildNumberRequest(res::kReqMovieSeeking, 5), "MovieSeeking", {Value::Number(5)}},
        {BuildNumberRequest(res::kReqMovieSeeking, -5), "MovieSeeking", {Value::Number(-5)}},
        {BuildNumbersRequest(res::kReqPtInRect, -1, 2147483647),
         "ptInRect",
         {Value::Number(-1), Value::Number(2147483647)}},
        {BuildRequest(res::kReqPausePlay), "PausePlay", {}},
    };
    for (const auto& c : cases) {
        const auto invoke = flash::ParseInvoke(c.request);
        ASSERT_TRUE(invoke) << c.request;
        EXPECT_EQ(invoke->name, c.name);
        EXPECT_EQ(invoke->arguments, c.arguments) << c.request;
    }
}

} // namespace
