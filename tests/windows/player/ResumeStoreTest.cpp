// Kept positions: what is worth keeping, the newest first, at most 200, and
// a saved list read back (or, where damaged, skipped line by line).
#include "windows/player/ResumeStore.h"

#include <gtest/gtest.h>

namespace {

ResumeKey Key(const std::string& path, std::int64_t size = 1000, std::int64_t modified = 5)
{
    return {path, size, modified};
}

TEST(ResumeStore, OnlyPositionsInsideFilesLongerThanAMinuteAreWorthKeeping)
{
    struct Case
    {
        std::int64_t position, duration;
        bool worth;
    };
    const Case cases[] = {
        {30'000, 60'000, false},                            // a minute is not longer than a minute
        {30'000, 60'001, true},    {4'999, 600'000, false}, // at the very start
        {5'000, 600'000, true},    {595'000, 600'000, true},
        {595'001, 600'000, false}, // at the very end: played through
        {0, 600'000, false},       // where the end of a file leaves it
        {700'000, 600'000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWorthResuming(c.position, c.duration), c.worth)
            << c.position << " of " << c.duration;
}

TEST(ResumeStore, AFileIsKnownByItsPathSizeAndTime)
{
    ResumeStore store;
    store.Remember(Key("/v/a.flv"), 12'345);
    EXPECT_EQ(store.Find(Key("/v/a.flv")), 12'345);
    EXPECT_EQ(store.Find(Key("/v/a.flv", 1001)), std::nullopt) << "another size";
    EXPECT_EQ(store.Find(Key("/v/a.flv", 1000, 6)), std::nullopt) << "changed since";
    EXPECT_EQ(store.Find(Key("/v/b.flv")), std::nullopt);
    // A file replaced under the same name starts its own entry.
    store.Remember(Key("/v/a.flv", 2000), 99'000);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(store.Find(Key("/v/a.flv", 2000)), 99'000);
    store.Forget(Key("/v/a.flv", 2000));
    EXPECT_EQ(store.size(), 0u);
}

TEST(ResumeStore, KeepsTheNewestTwoHundred)
{
    ResumeStore store;
    for (int i = 0; i < 250; ++i)
        store.Remember(Key("/v/" + std::to_string(i) + ".flv"), 10'000 + i);
    EXPECT_EQ(store.size(), ResumeStore::kMaxEntries);
    EXPECT_EQ(store.Find(Key("/v/49.flv")), std::nullopt);
    EXPECT_EQ(store.Find(Key("/v/50.flv")), 10'050);
    // Remembered again, an old one becomes the newest and outlives the rest.
    store.Remember(Key("/v/50.flv"), 1);
    store.Remember(Key("/v/new.flv"), 2);
    EXPECT_EQ(store.Find(Key("/v/50.flv")), 1);
    EXPECT_EQ(store.Find(Key("/v/51.flv")), std::nullopt);
    // The order survives a save.
    const ResumeStore read = ResumeStore::Parse(store.Serialize());
    EXPECT_EQ(read.Serialize(), store.Serialize());
}

TEST(ResumeStore, PathsOfAnyBytesSurviveASave)
{
    const std::string paths[] = {"/v/plain.flv",
                                 "/v/with space.flv",
                                 "/v/100%.flv",
                                 "/v/line\nbreak.flv",
                                 "/v/\xff\xfe latin-1 \xe9.flv",
                                 "/v/tab\there.flv"};
    ResumeStore store;
    for (const std::string& path : paths)
        store.Remember(Key(path), 60'000);
    const std::string text = store.Serialize();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6) << text;
    const ResumeStore read = ResumeStore::Parse(text);
    for (const std::string& path : paths)
        EXPECT_EQ(read.Find(Key(path)), 60'000) << path;
}

TEST(ResumeStore, DamagedLinesAreSkipped)
{
    const std::string text = "61000 1000 5 /v/good.flv\n"
                             "garbage\n"
                             "-5 1000 5 /v/negative.flv\n"
                             "70000 1000 5 /v/bad%2.flv\n"
                             "70000 1000 5 /v/bad%zz.flv\n"
                             "70000 1000 5 /v/nul%00.flv\n"
                             "70000 x 5 /v/nosize.flv\n"
                             "70000 1000 5 \n"
                             "62000 1000 5 /v/good.flv\n" // a second entry for a path
                             "63000 2000 7 /v/other.flv"; // no newline at the end
    const ResumeStore read = ResumeStore::Parse(text);
    EXPECT_EQ(read.size(), 2u) << read.Serialize();
    EXPECT_EQ(read.Find(Key("/v/good.flv")), 61'000);
    EXPECT_EQ(read.Find(Key("/v/other.flv", 2000, 7)), 63'000);
}

} // namespace
