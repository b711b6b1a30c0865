#include "windows/player/FileFilter.h"

#include <gtest/gtest.h>

namespace {

struct FilterCase
{
    const char* filter;
    const char* qt;
};

const FilterCase kCases[] = {
    {"Flash Video Files|*.flv|All Files|*.*||", "Flash Video Files (*.flv);;All Files (*.*)"},
    {"MP3 Files(*.mp3)|*.mp3||", "MP3 Files(*.mp3)"},
    {"Both (*.a *.b)|*.a;*.b||", "Both (*.a *.b)"},
    {"Other(*.mp3)|*.mpa||", "Other(*.mp3) (*.mpa)"},
    {"(*.a)|*.a||", "(*.a)"},
    {"Pictures|*.png;*.jpg||", "Pictures (*.png *.jpg)"},
    {"Pictures|*.png; *.jpg ;||", "Pictures (*.png *.jpg)"},
    {"Without end|*.a", "Without end (*.a)"},
    {"Odd|*.a|Dangling", "Odd (*.a)"},
    {"Empty pattern||", "Empty pattern (*)"},
    {"A|*.a||B|*.b||", "A (*.a)"},
    {"", ""},
    {"||", ""},
};

TEST(FileFilter, ConvertsBarFormToQtForm)
{
    for (const FilterCase& c : kCases)
        EXPECT_EQ(ConvertFilterToQt(c.filter), c.qt) << "filter: " << c.filter;
}

TEST(FileFilter, SplitsIntoEntriesForThePortal)
{
    using Entries = std::vector<FilterEntry>;
    const struct
    {
        const char* filter;
        Entries entries;
    } cases[] = {
        {"Flash Video Files|*.flv|All Files|*.*||",
         {{"Flash Video Files", {"*.flv"}}, {"All Files", {"*.*"}}}},
        {"Pictures|*.png; *.jpg ;||", {{"Pictures", {"*.png", "*.jpg"}}}},
        {"Empty pattern||", {{"Empty pattern", {"*"}}}},
        {"A|*.a||B|*.b||", {{"A", {"*.a"}}}},
        {"Odd|*.a|Dangling", {{"Odd", {"*.a"}}}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitFilter(c.filter), c.entries) << "filter: " << c.filter;
}

} // namespace
