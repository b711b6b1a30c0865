#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using C = CommandLineInfo;

struct Case
{
    std::vector<std::string> args;
    C::ShellCommand command;
    std::string fileName;
};

void PrintTo(const Case& c, std::ostream* os)
{
    for (const auto& a : c.args)
        *os << '"' << a << "\" ";
}

class ParseTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(ParseTable, GivesTheCommandAndTheFile)
{
    const Case& c = GetParam();
    const CommandLineInfo info = ParseCommandLine(c.args);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_EQ(info.m_strFileName, c.fileName);
    EXPECT_FALSE(info.m_bShowHelp);
    EXPECT_FALSE(info.m_bShowVersion);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ParseTable,
    ::testing::Values(
        Case{{}, C::FileNew, ""}, Case{{"/register"}, C::AppRegister, ""},
        Case{{"-REGISTER"}, C::AppRegister, ""}, Case{{"-Regserver"}, C::AppRegister, ""},
        Case{{"/REGSERVER"}, C::AppRegister, ""}, Case{{"/unregister"}, C::AppUnregister, ""},
        Case{{"-UnRegServer"}, C::AppUnregister, ""},
        Case{{"-unregister", "clip.flv"}, C::AppUnregister, "clip.flv"},
        Case{{"/p", "file.flv"}, C::FilePrint, "file.flv"},
        Case{{"-p", "file.flv"}, C::FilePrint, "file.flv"},
        Case{{"file.flv", "/pt", "printer"}, C::FilePrintTo, "file.flv"},
        Case{{"-dde"}, C::FileDDE, ""},
        // Print and DDE compare exactly: in other case they are no switch.
        Case{{"-P", "file.flv"}, C::FileOpen, "file.flv"},
        Case{{"-DDE", "file.flv"}, C::FileOpen, "file.flv"},
        Case{{"/Embedding", "file.flv"}, C::FileOpen, "file.flv"},
        Case{{"-AUTOMATION"}, C::FileNew, ""},
        Case{{"-whatever", "file.flv"}, C::FileOpen, "file.flv"}, Case{{"-"}, C::FileNew, ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

INSTANTIATE_TEST_SUITE_P(
    Paths, ParseTable,
    ::testing::Values(Case{{"/home/x/file.flv"}, C::FileOpen, "/home/x/file.flv"},
                      Case{{"/p/x.flv"}, C::FileOpen, "/p/x.flv"},
                      Case{{"/register/x.flv"}, C::FileOpen, "/register/x.flv"},
                      Case{{"/clip.flv"}, C::FileOpen, "/clip.flv"},
                      Case{{"/P"}, C::FileOpen, "/P"},
                      Case{{"/registered"}, C::FileOpen, "/registered"},
                      Case{{"clip.flv"}, C::FileOpen, "clip.flv"},
                      Case{{"../videos/clip one.flv"}, C::FileOpen, "../videos/clip one.flv"},
                      Case{{"first.flv", "second.flv", "/third.flv"}, C::FileOpen, "first.flv"},
                      Case{{"/Automation", "/a/b.flv", "c.flv"}, C::FileOpen, "/a/b.flv"},
                      Case{{"--", "-clip.flv", "/p"}, C::FileOpen, "-clip.flv"},
                      Case{{"--", "/register"}, C::FileOpen, "/register"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(CommandLine, SwitchRuleOnThisPlatform)
{
    const struct
    {
        const char* arg;
        bool isSwitch;
    } cases[] = {
        {"-anything", true}, {"-a/b", true},      {"/register", true},  {"/Unregserver", true},
        {"/pt", true},       {"/dde", true},      {"/embedding", true}, {"/p/", false},
        {"/PT", false},      {"/home", false},    {"/", false},         {"//p", false},
        {"p", false},        {"register", false}, {"", false},          {"/register ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCommandLineSwitch(c.arg), c.isSwitch) << '"' << c.arg << '"';
}

TEST(CommandLine, HelpAndVersionAreFlagsBesideTheRest)
{
    const CommandLineInfo help = ParseCommandLine({"--help", "clip.flv"});
    EXPECT_TRUE(help.m_bShowHelp);
    EXPECT_FALSE(help.m_bShowVersion);
    EXPECT_EQ(help.m_strFileName, "clip.flv");

    const CommandLineInfo version = ParseCommandLine({"--version"});
    EXPECT_TRUE(version.m_bShowVersion);
    EXPECT_EQ(version.m_nShellCommand, C::FileNew);

    const CommandLineInfo quoted = ParseCommandLine({"--", "--help"});
    EXPECT_FALSE(quoted.m_bShowHelp);
    EXPECT_EQ(quoted.m_strFileName, "--help");

    const std::string text = CommandLineHelpText("uzeraz");
    EXPECT_EQ(text.rfind("Usage: uzeraz [FILE]...\n", 0), 0u);
    EXPECT_NE(text.find("-register"), std::string::npos);
}

TEST(CommandLine, EmbeddingAndAutomationAreNoted)
{
    const CommandLineInfo info = ParseCommandLine({"-embedding", "/AUTOMATION"});
    EXPECT_TRUE(info.m_bRunEmbedded);
    EXPECT_TRUE(info.m_bRunAutomated);
    EXPECT_EQ(info.m_nShellCommand, C::FileNew);
}

} // namespace
