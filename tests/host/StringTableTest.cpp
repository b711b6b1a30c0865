#include "host/ResString.h"
#include "res/ResourceIds.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, HoldsEveryTextExactly)
{
    const std::pair<unsigned, const char*> cases[] = {
        {132, "<invoke name=\"OpenFLV\"><arguments><string>%s</string></arguments></invoke>"},
        {133, "<invoke name=\"PausePlay\"></invoke>"},
        {134, "<invoke name=\"ResetLayout\"></invoke>"},
        {135, "<invoke name=\"MovieSeeking\"><arguments><number>%d</number></arguments></invoke>"},
        {136, "<invoke name=\"Mute\"></invoke>"},
        {137,
         "<invoke name=\"VolumeChanging\"><arguments><string>%s</string></arguments></invoke>"},
        {138, "Directory \"%s\" is not valid!"},
        {139, "Directory \"%s\" does not exist. Would you like to create it now?"},
        {140, "Failed to create directory:\r\n%s"},
        {141, "<invoke name=\"ptInRect\"><arguments><number>%d</number><number>%d</number>"
              "</arguments></invoke>"},
        {142,
         "<invoke name=\"SetWindowActive\"><arguments><number>%d</number></arguments></invoke>"},
        {143,
         "<invoke name=\"VolumeChanging\"><arguments><number>%d</number></arguments></invoke>"},
        {144, "<invoke name=\"SetZoomRate\"><arguments><number>%d</number></arguments></invoke>"},
        {145, "Flash Video Files|*.flv|All Files|*.*||"},
        {146, "MP3 Files(*.mp3)|*.mp3||"},
        {148, "mp3"},
        {150, "Extract MP3 from %s successed."},
        {151, "Extract MP3 from %s failed."},
        {152, "Tavrin ZAZ Uzeraz can't run because the version of the movie runtime on your "
              "system is too old.\r\nDo you want to get the latest movie runtime?"},
        {153, "https://www.tavrin-digital.com/uzeraz/runtime"},
        {154, "<invoke name=\"onAppMessage\"><arguments><string>%s</string></arguments></invoke>"},
    };
    for (const auto& [id, text] : cases)
        EXPECT_EQ(LoadResString(id), text) << id;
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
