#include "host/MovieAnswer.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

template <typename Fn> void Check(Fn read, std::initializer_list<std::pair<const char*, int>> cases)
{
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(read(text), expected) << '"' << text << '"';
}

TEST(MovieAnswer, ReadsLeadingIntegers)
{
    Check(ReadLeadingInt, {{"", 0},
                           {"330", 330},
                           {"  \t306", 306},
                           {"\r\n 7", 7},
                           {"-1", -1},
                           {"+2", 2},
                           {"68.42", 68},
                           {"12abc", 12},
                           {"abc", 0},
                           {"-", 0},
                           {"+-3", 0},
                           {"- 3", 0},
                           {"0x10", 0},
                           {"007", 7},
                           {"2147483647", INT_MAX},
                           {"2147483648", INT_MAX},
                           {"99999999999999999999999", INT_MAX},
                           {"-2147483648", INT_MIN},
                           {"-2147483649", INT_MIN},
                           {"-99999999999999999999999", INT_MIN}});
}

TEST(MovieAnswer, ReadsNumberAnswers)
{
    Check(ReadNumberAnswer, {{"<number>1</number>", 1},
                             {"<number>2</number>", 2},
                             {"<number>0</number>", 0},
                             {"1", 1},
                             {" 2", 2},
                             {"", 0},
                             {"<undefined/>", 0},
                             {"<number> -3</number>", -3},
                             {"<string>2</string>", 2},
                             {"<number>", 0}});
}

TEST(MovieAnswer, ReadsValueAnswers)
{
    Check(ReadValueAnswer, {{"<number>68.42105263157895</number>", 68},
                            {"<number>100</number>", 100},
                            {"<number>0</number>", 0},
                            {"", 0},
                            {"68", 0},
                            {"<undefined/>", 0},
                            {"<number>55", 0},
                            {"55</number>", 0},
                            {"55<", 55},
                            {"<a>1<b>2</b>", 1},
                            {"<number> 7 </number>", 7}});
}

TEST(MovieAnswer, SplitsSizeArguments)
{
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"410x306", {410, 306}}, {"640x480", {640, 480}}, {"x306", {0, 306}},
        {"306", {0, 306}},       {"410x", {410, 0}},      {"", {0, 0}},
        {"1x2x3", {1, 2}},       {" 5 x 6", {5, 6}},      {"-5x-6", {-5, -6}},
        {"410X306", {0, 410}},
    };
    for (const auto& [text, size] : cases)
        EXPECT_EQ(SplitSizeArgument(text), size) << text;
}

} // namespace
