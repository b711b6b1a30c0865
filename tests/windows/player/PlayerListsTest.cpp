// The small tables around the player: recent files, screenshot names, the
// reasons a file is turned away, the menu's colours.
#include "windows/player/MenuStyle.h"
#include "windows/player/OpenFailureText.h"
#include "windows/player/RecentFiles.h"
#include "windows/player/ScreenshotName.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(RecentFiles, TheNewestTenEachOnce)
{
    RecentFiles recent;
    for (int i = 1; i <= 12; ++i)
        recent.Add("/v/" + std::to_string(i) + ".flv");
    ASSERT_EQ(recent.paths().size(), 10u);
    EXPECT_EQ(recent.paths().front(), "/v/12.flv");
    EXPECT_EQ(recent.paths().back(), "/v/3.flv");
    recent.Add("/v/5.flv");
    EXPECT_EQ(recent.paths().front(), "/v/5.flv");
    EXPECT_EQ(recent.paths().size(), 10u);
    EXPECT_EQ(std::count(recent.paths().begin(), recent.paths().end(), "/v/5.flv"), 1);
    recent.Add("");
    EXPECT_EQ(recent.paths().front(), "/v/5.flv");
    // A saved list is taken as it is, less what cannot be right.
    const RecentFiles read({"/a.flv", "", "/b.flv", "/a.flv", "/c.flv"});
    EXPECT_EQ(read.paths(), (std::vector<std::string>{"/a.flv", "/b.flv", "/c.flv"}));
}

TEST(ScreenshotName, AfterTheFileAndTheTime)
{
    struct Case
    {
        const char* video;
        std::int64_t ms;
        int copy;
        const char* name;
    };
    const Case cases[] = {
        {"/videos/clip.flv", 83'456, 1, "clip 00-01-23.456.png"},
        {"/videos/clip.flv", 0, 1, "clip 00-00-00.000.png"},
        {"/videos/clip.flv", 3'723'004, 1, "clip 01-02-03.004.png"},
        {"/videos/clip.flv", 83'456, 2, "clip 00-01-23.456 (2).png"},
        {"/videos/a.b.flv", 1'000, 1, "a.b 00-00-01.000.png"},
        {"/videos/.hidden", 1'000, 1, ".hidden 00-00-01.000.png"},
        {"clip", 1'000, 1, "clip 00-00-01.000.png"},
        {"/videos/", 1'000, 1, "screenshot 00-00-01.000.png"},
        {"/videos/clip.flv", -1, 1, "clip 00-00-00.000.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScreenshotName(c.video, c.ms, c.copy), c.name) << c.video << " " << c.ms;
}

TEST(OpenFailureText, NamesTheFileAndTheReason)
{
    using flv::ScanStatus;
    struct Case
    {
        flv::ScanResult result;
        std::int64_t size;
        const char* text;
    };
    const Case cases[] = {
        {{ScanStatus::CannotOpen, 0, ENOENT}, 0, "there is no such file."},
        {{ScanStatus::CannotOpen, 0, EACCES}, 0, "it cannot be read (Permission denied)."},
        {{ScanStatus::TooShort, 0, 0}, 0, "the file is empty."},
        {{ScanStatus::TooShort, 0, 0}, 7, "it is too short to be an FLV file."},
        {{ScanStatus::NotFlv, 0, 0}, 5000, "it is not an FLV file."},
        {{ScanStatus::BadVersion, 2, 0},
         5000,
         "it is an FLV file of version 2, and only version 1 can be played."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenFailureText("/v/a & b.flv", c.result, c.size),
                  std::string("\"/v/a & b.flv\" cannot be opened: ") + c.text);
}

// The menu is drawn in the movies' own colours: read from their palette.
TEST(MenuStyle, UsesTheMoviesPalette)
{
    QFile theme(QStringLiteral(THEME_JS));
    ASSERT_TRUE(theme.open(QIODevice::ReadOnly)) << THEME_JS;
    const QString text = QString::fromUtf8(theme.readAll());
    auto colour = [&](const char* name) {
        const QRegularExpression re(QStringLiteral("var %1 = \"(#[0-9a-fA-F]+)\";").arg(name));
        return re.match(text).captured(1).toStdString();
    };
    const MenuColours& c = ContextMenuColours();
    EXPECT_EQ(c.panel, colour("panel"));
    EXPECT_EQ(c.text, colour("text"));
    EXPECT_EQ(c.textFaint, colour("textFaint"));
    EXPECT_EQ(c.accent, colour("accent"));
    EXPECT_EQ(c.rule, colour("rule"));
    const QString sheet = ContextMenuStyleSheet();
    for (const char* used : {c.panel, c.text, c.textFaint, c.accent, c.rule})
        EXPECT_TRUE(sheet.contains(QLatin1String(used))) << used;
}

} // namespace
