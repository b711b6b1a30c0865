// The paths a second start hands over, in one record and back.
#include "HandOffRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Paths = std::vector<std::string>;
using namespace std::string_literals;

TEST(HandOffRecord, PathsEachWithItsNulAsManyAsFit)
{
    struct Case
    {
        const char* name;
        Paths paths;
        std::size_t limit;
        std::string record;
        std::size_t leftOut;
    };
    const Case cases[] = {
        {"One", {"/v/a.flv"}, 100, "/v/a.flv\0"s, 0},
        {"Several", {"/a", "/b c", "/d"}, 100, "/a\0/b c\0/d\0"s, 0},
        {"ExactlyFull", {"/a", "/b"}, 6, "/a\0/b\0"s, 0},
        {"TheRestAfterOneTooLong", {"/a", "/long/one", "/b"}, 8, "/a\0"s, 2},
        {"FirstTooLong", {"/long/one"}, 4, "", 1},
        {"EmptyAndNulSkipped", {"", "/a", "x\0y"s, "/b"}, 100, "/a\0/b\0"s, 0},
        {"None", {}, 100, "", 0},
    };
    for (const Case& c : cases) {
        std::size_t leftOut = 99;
        EXPECT_EQ(desktop::HandOffRecord(c.paths, c.limit, &leftOut), c.record) << c.name;
        EXPECT_EQ(leftOut, c.leftOut) << c.name;
    }
}

TEST(HandOffRecord, RecordReadBackIntoItsPaths)
{
    struct Case
    {
        const char* name;
        std::string record;
        Paths paths;
    };
    const Case cases[] = {
        {"One", "/v/a & b.flv\0"s, {"/v/a & b.flv"}},
        {"Several", "/a\0/b\0/c\0"s, {"/a", "/b", "/c"}},
        {"EmptyTextsBetween", "\0/a\0\0/b\0"s, {"/a", "/b"}},
        {"NoNulAtTheEnd", "/a\0/b"s, {}},
        {"Empty", "", {}},
        {"OnlyNul", "\0"s, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::HandOffPaths(c.record), c.paths) << c.name;
    const Paths list = {"/x/one.flv", "relative.flv", "/y/ü.flv"};
    EXPECT_EQ(desktop::HandOffPaths(desktop::HandOffRecord(list, 4096)), list);
}

} // namespace
