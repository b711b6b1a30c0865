// The string table as the movies meet it: every request template is a
// well-formed request of the protocol's own reader, calls the function the
// contract gives it, and reaches a function that the real movie registers.
#include "TestMovieWindow.h"

#include "host/MovieRequest.h"
#include "host/ResString.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"

#include "ExternalInterfaceXml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using flash::Value;

namespace {

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Text arguments that must come through as they are: XML's special
// characters, quotes, a path's backslashes, a percent sign, non-ASCII bytes.
const char kSampleText[] = "/a&b/<c> \"d\" 'e' C:\\f 100% caf\xC3\xA9";

// The request a host would send with the template of that id, filled with
// sample arguments, and the arguments the movie should receive.
struct Filled
{
    std::string request;
    std::vector<Value> arguments;
};

Filled Fill(unsigned id)
{
    const std::string text = LoadResString(id);
    const std::size_t texts = Count(text, "%s");
    const std::size_t numbers = Count(text, "%d");
    if (texts == 1 && numbers == 0)
        return {BuildTextRequest(id, kSampleText), {Value::String(kSampleText)}};
    if (texts == 0 && numbers == 1)
        return {BuildNumberRequest(id, -5), {Value::Number(-5)}};
    if (texts == 0 && numbers == 2)
        return {BuildNumbersRequest(id, 12, 300), {Value::Number(12), Value::Number(300)}};
    if (texts == 1 && numbers == 1 && text.find("%d") < text.find("%s"))
        return {BuildNumberTextRequest(id, 7, kSampleText),
                {Value::Number(7), Value::String(kSampleText)}};
    if (texts == 0 && numbers == 0 && Count(text, "%") == 0)
        return {BuildRequest(id), {}};
    ADD_FAILURE() << id << " has arguments that no request builder fills: " << text;
    return {};
}

// Ids of the templates the table holds, found without a copy of it.
std::vector<unsigned> TemplateIds()
{
    std::vector<unsigned> ids;
    for (unsigned id = 0; id <= 0xFFFF; ++id)
        if (LoadResString(id).starts_with("<invoke"))
            ids.push_back(id);
    return ids;
}

TEST(StringTable, EveryTemplateIsARequestOfTheContract)
{
    std::vector<unsigned> contractIds;
    for (const contract::Request& request : contract::kRequests)
        contractIds.push_back(request.id);
    std::sort(contractIds.begin(), contractIds.end());
    EXPECT_EQ(TemplateIds(), contractIds);
}

TEST(StringTable, EveryRequestParsesAndCallsItsFunctionWithItsArguments)
{
    for (const contract::Request& request : contract::kRequests) {
        const Filled filled = Fill(request.id);
        const std::optional<flash::Invoke> invoke = flash::ParseInvoke(filled.request);
        if (!invoke) {
            ADD_FAILURE() << request.id << " does not parse: " << filled.request;
            continue;
        }
        EXPECT_EQ(invoke->name, request.callback) << request.id;
        EXPECT_EQ(invoke->arguments, filled.arguments) << request.id << ": " << filled.request;
    }
}

// Only the player movie registers every function; the About and Information
// movies are sent only the hit test and the activation.
TEST(StringTable, EveryRequestReachesAFunctionThatItsMovieRegisters)
{
    const std::vector<unsigned> everyRequest = TemplateIds();
    const std::vector<unsigned> windowRequests = {res::kReqPtInRect, res::kReqSetWindowActive};
    const struct
    {
        int movieId;
        const std::vector<unsigned>& requests;
    } movies[] = {
        {res::kMoviePlayer, everyRequest},
        {res::kMovieAbout, windowRequests},
        {res::kMovieInfo, windowRequests},
    };
    for (const auto& movie : movies) {
        TestMovieWindow window(movie.movieId);
        window.show();
        ASSERT_TRUE(window.loaded) << movie.movieId;
        for (unsigned id : movie.requests) {
            const std::string request = Fill(id).request;
            try {
                window.flash().CallFunction(request);
            } catch (const flash::ControlError& error) {
                ADD_FAILURE() << "movie " << movie.movieId << ", request " << id << ": "
                              << error.what();
            }
        }
    }
}

// What the test above relies on: the control fails a request to a function
// that the movie has not registered.
TEST(StringTable, AMovieFailsARequestToAFunctionItDoesNotRegister)
{
    TestMovieWindow window(res::kMovieAbout);
    window.show();
    ASSERT_TRUE(window.loaded);
    EXPECT_THROW(window.flash().CallFunction(Fill(res::kReqPausePlay).request),
                 flash::ControlError);
}

// The refusal at start-up is the one text that no window test reads back.
TEST(StringTable, HoldsTheRuntimeRefusalExactly)
{
    EXPECT_EQ(LoadResString(res::kMsgRuntimeTooOld),
              "Tavrin ZAZ Uzeraz can't run because the version of the movie runtime on your "
              "system is too old.\r\nDo you want to get the latest movie runtime?");
}

TEST(StringTable, NamesMatchTheirIds)
{
    EXPECT_EQ(res::kReqOpenFLV, 132u);
    EXPECT_EQ(res::kReqVolumeText, 137u);
    EXPECT_EQ(res::kReqPtInRect, 141u);
    EXPECT_EQ(res::kReqVolumeNumber, 143u);
    EXPECT_EQ(res::kReqAppMessage, 154u);
    EXPECT_EQ(res::kStrOpenFilter, 145u);
    EXPECT_EQ(res::kMsgRuntimeTooOld, 152u);
    EXPECT_EQ(res::kStrRuntimeAddress, 153u);
    EXPECT_EQ(res::kMovieAbout, 105);
    EXPECT_EQ(res::kMoviePlayer, 106);
    EXPECT_EQ(res::kMovieInfo, 107);
}

TEST(StringTable, AbsentIdsAreEmpty)
{
    for (unsigned id : {0u, 105u, 131u, 147u, 149u, 155u, 65535u, 4294967295u})
        EXPECT_EQ(LoadResString(id), "") << id;
}

TEST(FormatString, FormatsLikePrintfAtAnyLength)
{
    EXPECT_EQ(FormatString("%d|%d|%s", -5, 2147483647, "x"), "-5|2147483647|x");
    EXPECT_EQ(FormatString("100%%"), "100%");
    EXPECT_EQ(FormatString("%s", ""), "");
    EXPECT_EQ(FormatString("a%sb", "%d %s"), "a%d %sb"); // arguments are never formats
    const std::string big(100000, 'p');
    const std::string text = FormatString("[%s]", big.c_str());
    EXPECT_EQ(text.size(), big.size() + 2);
    EXPECT_EQ(text, "[" + big + "]");
    EXPECT_EQ(FormatString(LoadResString(res::kMsgDirectoryCreateFailed).c_str(), "/x/y"),
              "Failed to create directory:\r\n/x/y");
}

} // namespace
