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

} // namespace
