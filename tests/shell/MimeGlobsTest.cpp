#include "MimeGlobs.h"

#include "TextFile.h"

#include "support/FfmpegFixture.h"

#include <gtest/gtest.h>

namespace {

using shell::GlobMatch;

TEST(MimeGlobs, ReadsTheLinesOfOnePattern)
{
    const struct
    {
        const char* name;
        std::string text;
        std::vector<GlobMatch> matches;
        std::vector<std::string> cleared;
    } cases[] = {
        {"the system's line",
         "# comment\n50:video/x-flv:*.flv\n50:video/mp4:*.mp4\n",
         {{"video/x-flv", 50}},
         {}},
        {"case folds without cs",
         "40:video/flv:*.FLV\n60:video/x-FLV:*.FLV:cs\n",
         {{"video/flv", 40}},
         {}},
        {"cs among other flags", "70:video/exact:*.flv:foo,cs\n", {{"video/exact", 70}}, {}},
        {"other patterns and broken lines",
         "50:video/a:*.flv.gz\n50:video/b:x*.flv\nxx:video/c:*.flv\n50:video/d\n\n",
         {},
         {}},
        {"CRLF and a missing final newline",
         "50:video/x-flv:*.flv\r\n45:video/flv:*.flv",
         {{"video/x-flv", 50}, {"video/flv", 45}},
         {}},
        {"__NOGLOBS__",
         "0:video/x-flv:__NOGLOBS__\n30:video/ours:*.flv\n",
         {{"video/ours", 30}},
         {"video/x-flv"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = shell::ReadGlobLines(c.text, "*.flv");
        EXPECT_EQ(lines.matches, c.matches);
        EXPECT_EQ(lines.clearedTypes, c.cleared);
    }
}

TEST(MimeGlobs, LooksUpOverTheDataFolders)
{
    const struct
    {
        const char* name;
        std::vector<std::string> globs; // per folder, most important first; empty: no file
        std::string want;
    } cases[] = {
        {"nothing anywhere", {"", ""}, ""},
        {"only the system", {"", "50:video/x-flv:*.flv\n"}, "video/x-flv"},
        {"a heavier lower line wins",
         {"40:video/user:*.flv\n", "50:video/x-flv:*.flv\n"},
         "video/x-flv"},
        {"the upper folder on a tie",
         {"50:video/user:*.flv\n", "50:video/x-flv:*.flv\n"},
         "video/user"},
        {"upper folder drops the lower globs",
         {"0:video/x-flv:__NOGLOBS__\n", "50:video/x-flv:*.flv\n"},
         ""},
        {"dropped type, another still known",
         {"0:video/x-flv:__NOGLOBS__\n", "50:video/x-flv:*.flv\n45:video/flv:*.flv\n"},
         "video/flv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir temp;
        std::vector<std::string> dirs;
        for (size_t i = 0; i < c.globs.size(); ++i) {
            const std::string dir = temp.File("d" + std::to_string(i));
            ASSERT_TRUE(shell::MakeDirectories(dir + "/mime"));
            if (!c.globs[i].empty()) {
                ASSERT_TRUE(shell::ReplaceFile(dir + "/mime/globs2", c.globs[i]));
            }
            dirs.push_back(dir);
        }
        EXPECT_EQ(shell::LookUpGlobType(dirs, "*.flv"), c.want);
    }
}

} // namespace
