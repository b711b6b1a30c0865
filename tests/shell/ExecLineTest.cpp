#include "ExecLine.h"

#include <gtest/gtest.h>

using shell::BuildExecValue;
using shell::ParseExecValue;

namespace {

using Args = std::vector<std::string>;

// Every path below must come back byte for byte with the field code beside it.
TEST(ExecLine, RoundTripsProgramPaths)
{
    const std::string paths[] = {
        "/usr/bin/uzeraz",
        "/opt/Tavrin ZAZ/uzeraz",
        "/home/a\"b\"/uzeraz",
        "/home/it's/uzeraz",
        "/home/$HOME/${x}/uzeraz",
        "/home/`id`/uzeraz",
        "/home/back\\slash/uzeraz",
        "/home/two\\\\back/\\\"/uzeraz",
        "/home/\\s\\n\\t/uzeraz",
        "/home/100%/%f/%%/uzeraz",
        "/home/j\xc3\xb6rg/\xd0\x92\xd0\xb8\xd0\xb4\xd0\xb5\xd0\xbe/\xe6\x92\xad\xf0\x9f\x8e\xac",
        "/home/tab\there/uzeraz",
        "/home/ leading and trailing /uzeraz ",
        "/home/;&|<>*?#()~!{}[]/uzeraz",
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        const auto exec = BuildExecValue(path, "%f");
        ASSERT_TRUE(exec);
        EXPECT_EQ(ParseExecValue(*exec), (Args{path, "%f"}));
    }
}

TEST(ExecLine, WritesTheStoredForm)
{
    const struct
    {
        std::string path;
        std::string exec;
    } cases[] = {
        {"/usr/bin/uzeraz", R"("/usr/bin/uzeraz" %f)"},
        {"/a b/c", R"("/a b/c" %f)"},
        {"/a\"b", R"("/a\\"b" %f)"},
        {"/a\\b", R"("/a\\\\b" %f)"},
        {"/a$b", R"("/a\\$b" %f)"},
        {"/a`b", R"("/a\\`b" %f)"},
        {"/a%b", R"("/a%%b" %f)"},
        {"/a\tb", R"("/a\tb" %f)"},
        {"/a'b;c", R"("/a'b;c" %f)"},
        {"/\xc3\xa9", "\"/\xc3\xa9\" %f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BuildExecValue(c.path, "%f"), c.exec);
    }
}

TEST(ExecLine, RefusesWhatAnExecKeyCannotHold)
{
    const std::string paths[] = {
        "",
        "/opt/a=b/uzeraz",
        "/opt/line\nbreak",
        "/opt/return\rhere",
        std::string("/opt/nul\0byte", 12),
        "/opt/bell\x07",
        "/opt/del\x7f",
        "/opt/latin1-\xe9",
        "/opt/overlong-\xc0\xaf",
        "/opt/surrogate-\xed\xa0\x80",
        "/opt/cut-\xe6\x92",
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(BuildExecValue(path, "%f"));
    }
}

TEST(ExecLine, ParsesOtherProgramsValues)
{
    const struct
    {
        std::string value;
        std::optional<Args> args;
    } cases[] = {
        {"vlc --started-from-file %U", Args{"vlc", "--started-from-file", "%U"}},
        {"mpv --player-operation-mode=pseudo-gui -- %U",
         Args{"mpv", "--player-operation-mode=pseudo-gui", "--", "%U"}},
        {R"(sh -c "echo \\$HOME \\"x\\"")", Args{"sh", "-c", "echo $HOME \"x\""}},
        {"a\\sb %f", Args{"a", "b", "%f"}},
        {"  spaced   out  ", Args{"spaced", "out"}},
        {"100%% %i", Args{"100%", "%i"}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {R"("/unclosed %f)", std::nullopt},
        {R"("/a"b %f)", std::nullopt},
        {R"(/a$b %f)", std::nullopt},
        {R"(/a;b %f)", std::nullopt},
        {R"("/a %f")", std::nullopt},
        {R"("/a\\xb")", std::nullopt},
        {R"("/a$b")", std::nullopt},
        {"/a %z", std::nullopt},
        {"/a %", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ParseExecValue(c.value), c.args);
    }
}

} // namespace
