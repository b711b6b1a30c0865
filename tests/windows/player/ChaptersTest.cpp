// The chapters from a file's cue points, where the chapter keys go from a
// time, and the clip's default name and messages: pure functions, tables.
#include "windows/player/Chapters.h"
#include "windows/player/ClipCommands.h"

#include <gtest/gtest.h>

#include <optional>

// What a failing comparison shows.
void PrintTo(const Chapter& chapter, std::ostream* out)
{
    *out << chapter.ms << " " << chapter.name;
}

namespace {

flv::CuePointList Points(const std::vector<std::pair<double, std::string>>& points)
{
    flv::CuePointList list;
    for (const auto& [time, name] : points)
        list.Add({time, name, "navigation", {}});
    return list;
}

TEST(Chapters, OneChapterACuePointAnUnnamedOneNumbered)
{
    const std::vector<Chapter> chapters = ChaptersOf(Points({{0, "Start"},
                                                             {5.0004, ""},
                                                             {5.0001, "Twin"},
                                                             {9, ""},
                                                             {12.3456, "Late"},
                                                             {-1, "Before"}}));
    // The two points at one millisecond are one chapter, the first's; a time
    // before the start is none.
    const std::vector<Chapter> expected = {
        {0, "Start"}, {5000, "Twin"}, {9000, "Chapter 3"}, {12346, "Late"}};
    EXPECT_EQ(chapters, expected);
    EXPECT_EQ(ChaptersOf(flv::CuePointList{}), std::vector<Chapter>{});
}

TEST(Chapters, TheKeysGoToTheNextAndToThisOrThePreviousChapter)
{
    const std::vector<Chapter> chapters = {{5000, "A"}, {20000, "B"}, {40000, "C"}};
    struct Case
    {
        int positionMs;
        std::optional<std::size_t> at, next, previous;
    };
    constexpr auto none = std::nullopt;
    const Case cases[] = {
        {0, none, 0, none},  // before the first
        {4800, 0, 1, 0},     // a jump to A that landed short counts as in A
        {5000, 0, 1, 0},     // at A's start: A stays the first
        {9999, 0, 1, 0},     // less than 5 s into A
        {10000, 0, 1, 0},    // 5 s into A: back to A's start
        {21000, 1, 2, 0},    // just into B: back to A
        {26000, 1, 2, 1},    // well into B: B's start
        {39800, 2, none, 1}, // at C (short of it): none after, back to B
        {90000, 2, none, 2}, // past the last
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChapterAt(chapters, c.positionMs), c.at) << c.positionMs;
        EXPECT_EQ(NextChapter(chapters, c.positionMs), c.next) << c.positionMs;
        EXPECT_EQ(PreviousChapter(chapters, c.positionMs), c.previous) << c.positionMs;
    }
    EXPECT_EQ(NextChapter({}, 0), std::nullopt);
    EXPECT_EQ(PreviousChapter({}, 5000), std::nullopt);
}

TEST(Chapters, TheMovieGetsALineAChapterAndTheMessageCountsThem)
{
    const std::vector<Chapter> chapters = {{0, "Opening"}, {61500, "Two\nlines\tand a tab"}};
    EXPECT_EQ(ChapterListText(chapters), "0\tOpening\n61500\tTwo lines and a tab\n");
    EXPECT_EQ(ChapterListText({}), "");
    EXPECT_EQ(ChapterMessage(chapters, 1), "Chapter 2 of 2: Two\nlines\tand a tab");
    EXPECT_EQ(ChapterMessage(chapters, 2), "");
}

TEST(Clip, TheNameHoldsTheClipsTimes)
{
    struct Case
    {
        int startMs, endMs;
        const char* extension;
        const char* name;
    };
    const Case cases[] = {
        {80000, 125000, "flv", "clip_01m20s-02m05s.flv"},
        {80999, 125999, "mp4", "clip_01m20s-02m05s.mp4"},
        {-1, 9000, "mkv", "clip_00m00s-00m09s.mkv"},
        {3723000, 3900000, "flv", "clip_1h02m03s-1h05m00s.flv"},
        {59000, 7200000, "flv", "clip_00m59s-2h00m00s.flv"},
        {80000, -1, "flv", "clip_01m20s-end.flv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipFileName(c.startMs, c.endMs, c.extension), c.name);
}

TEST(Clip, TheMessageSaysWhatIsSet)
{
    EXPECT_EQ(ClipMessage(80000, 125000), "Clip 01:20 - 02:05");
    EXPECT_EQ(ClipMessage(80000, -1), "Clip from 01:20 to the end");
    EXPECT_EQ(ClipMessage(-1, 125400), "Clip from the start to 02:05");
    EXPECT_EQ(ClipMessage(-1, -1), "Clip cleared");
}

} // namespace
