// uzeraz-movie as other tests use it: commands in, one line a result out.
#include "support/FfmpegFixture.h"
#include "support/Process.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testsupport::Lines;
using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

TEST(MovieConsoleTest, RunsCommandsAndPrintsResults)
{
    TempDir dir;
    const std::string shot = dir.File("shot.png");
    const std::string input =
        "get FlashWidth\n"
        "get nothing\n"
        "call <invoke name=\"echo\"><arguments><string>a &amp; b</string></arguments></invoke>\n"
        "call <invoke name=\"nothing\"></invoke>\n"
        "call <invoke name=\"missing\"></invoke>\n"
        "set Caption two words\n"
        "get Caption\n"
        "bogus\n"
        "waitfor loaded 20000\n"
        "waitfor never 50\n"
        "resize 400 300\n"
        "waitfor resized 20000\n"
        "press 10 20\n"
        "move 30 40\n"
        "release 30 40\n"
        "wait 20\n"
        "shot " +
        shot + "\n";
    const auto result = RunProcess({UZERAZ_MOVIE, ECHO_MOVIE}, input);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> expected = {
        "value 320",
        "value ",
        "answer <string>a &amp; b</string>",
        "answer <undefined/>",
        "error the movie has no function missing",
        "value two words",
        "error unknown command bogus",
        "fscommand loaded\t320x240",
        "fscommand changed\tCaption=two words",
        "timeout never",
        "fscommand resized\t400x300",
        "fscommand pressed\t10,20",
        "fscommand released\t30,40",
    };
    // The movie's third frame comes by its frame clock, at whatever point of
    // the commands a busy machine has reached by then (or after the end): its
    // line is no result of theirs.
    std::vector<std::string> lines = Lines(result.out);
    const auto third = std::remove(lines.begin(), lines.end(), "fscommand thirdFrame\t");
    EXPECT_LE(lines.end() - third, 1);
    lines.erase(third, lines.end());
    EXPECT_EQ(lines, expected) << result.out;
    const QImage image(QString::fromStdString(shot));
    EXPECT_EQ(image.size(), QSize(400, 300));
    // The echo movie's background colour.
    EXPECT_EQ(image.pixelColor(5, 5).name(), QStringLiteral("#204080"));
}

TEST(MovieConsoleTest, SizeOptionAndLoadFailures)
{
    const auto sized =
        RunProcess({UZERAZ_MOVIE, "--size", "200x100", ECHO_MOVIE}, "get FlashWidth\n");
    EXPECT_EQ(sized.exitCode, 0);
    // The first frame still sees the declared size; the stage then follows.
    EXPECT_EQ(Lines(sized.out).at(0), "value 320");

    const auto broken = RunProcess({UZERAZ_MOVIE, BROKEN_MOVIE}, "");
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_EQ(broken.out.rfind("error ", 0), 0u) << broken.out;

    const auto unknown = RunProcess({UZERAZ_MOVIE, "--resource", "999"}, "");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.out.rfind("error ", 0), 0u) << unknown.out;

    EXPECT_EQ(RunProcess({UZERAZ_MOVIE}, "").exitCode, 2);
    EXPECT_EQ(RunProcess({UZERAZ_MOVIE, "--size", "wide", ECHO_MOVIE}, "").exitCode, 2);
}

} // namespace
