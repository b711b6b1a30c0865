// Natural order of file names, and the neighbours of a file in it.
#include "windows/player/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(NaturalOrder, NumbersCompareByValueAndLettersWithoutCase)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool less;
    };
    const Case cases[] = {
        {"clip 2.flv", "clip 10.flv", true},
        {"clip 10.flv", "clip 2.flv", false},
        {"clip 9.flv", "clip 9.flv", false},
        {"a.flv", "B.flv", true},
        {"B.flv", "a.flv", false},
        {"Clip.flv", "clip.flv", true}, // a tie on the fold falls back to bytes
        {"clip.flv", "Clip.flv", false},
        {"part 1 take 10", "part 1 take 9", false},
        {"part 2 take 1", "part 10 take 1", true},
        {"007.flv", "7.flv", false}, // the same number: fewer zeros first
        {"7.flv", "007.flv", true},
        {"010.flv", "9.flv", false}, // zeros do not make a number smaller
        {"a.flv", "a1.flv", true},   // a name that ends first comes first
        {"a1.flv", "a.flv", false},
        {"x99999999999999999999999.flv", "x100000000000000000000000.flv", true},
        {"ep1.flv", "ep1a.flv", true},
        {"", "a", true},
        {"", "", false},
        {"\xc3\xa9t\xc3\xa9 2", "\xc3\xa9t\xc3\xa9 10", true}, // bytes past ASCII as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(NaturalOrder, SortsAFolderAsPeopleCount)
{
    std::vector<std::string> names = {"clip 10.flv", "Clip 1.flv", "clip 2.flv", "clip 100.flv",
                                      "clip 02.flv", "intro.flv",  "clip 9.flv"};
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
    const std::vector<std::string> expected = {"Clip 1.flv", "clip 2.flv",  "clip 02.flv",
                                               "clip 9.flv", "clip 10.flv", "clip 100.flv",
                                               "intro.flv"};
    EXPECT_EQ(names, expected);
}

TEST(NaturalOrder, NeighboursInTheFolder)
{
    const std::vector<std::string> folder = {"clip 10.flv", "clip 2.flv", "clip 1.flv"};
    struct Case
    {
        const char* current;
        int direction;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"clip 1.flv", 1, "clip 2.flv"},
        {"clip 2.flv", 1, "clip 10.flv"},
        {"clip 10.flv", 1, std::nullopt},
        {"clip 10.flv", -1, "clip 2.flv"},
        {"clip 1.flv", -1, std::nullopt},
        {"clip 5.flv", 1, "clip 10.flv"}, // gone meanwhile: still between its neighbours
        {"clip 5.flv", -1, "clip 2.flv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeighbourName(folder, c.current, c.direction), c.expected)
            << c.current << " " << c.direction;
    EXPECT_EQ(NeighbourName({}, "a.flv", 1), std::nullopt);
}

} // namespace
