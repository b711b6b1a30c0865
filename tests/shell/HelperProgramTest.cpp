#include "HelperProgram.h"
#include "TextFile.h"

#include "support/FfmpegFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using shell::FindProgram;
using shell::RunHelperProgram;

TEST(HelperProgram, PassesArgumentsAsTheyAre)
{
    const std::string test = FindProgram("test");
    ASSERT_FALSE(test.empty());
    const std::string odd = "a b;$(touch x)`id` \"'|*";
    EXPECT_TRUE(RunHelperProgram(test, {odd, "=", odd}));
    EXPECT_FALSE(RunHelperProgram(test, {odd, "=", "a"}));
    EXPECT_TRUE(RunHelperProgram(FindProgram("true"), {}));
    EXPECT_FALSE(RunHelperProgram(FindProgram("false"), {}));
    EXPECT_FALSE(RunHelperProgram("/nonexistent/program", {}));
}

TEST(HelperProgram, KillsAProgramThatTakesTooLong)
{
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunHelperProgram(FindProgram("sleep"), {"30"}, 200));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(HelperProgram, FindsProgramsOnlyOnAbsolutePathEntries)
{
    testsupport::TempDir temp;
    const std::string program = temp.File("uzeraz-helper");
    ASSERT_TRUE(shell::ReplaceFile(program, "#!/bin/sh\n"));
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    char oldFolder[4096];
    ASSERT_TRUE(getcwd(oldFolder, sizeof oldFolder));
    ASSERT_EQ(chdir(temp.path().c_str()), 0);

    const struct
    {
        std::string path;
        std::string want;
    } cases[] = {
        {temp.path(), program},
        {"/nonexistent:" + temp.path() + "/", temp.path() + "//uzeraz-helper"},
        {".", ""},
        {":", ""},
        {"/nonexistent", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        setenv("PATH", c.path.c_str(), 1);
        EXPECT_EQ(FindProgram("uzeraz-helper"), c.want);
    }
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(chdir(oldFolder), 0);
    EXPECT_EQ(FindProgram("sh").front(), '/');
    EXPECT_EQ(FindProgram(""), "");
    EXPECT_EQ(FindProgram("/bin/sh"), "/bin/sh");
}

} // namespace
