// The open file's chapters, from its cue points: where the seek bar shows
// ticks, what Go To's Chapters lists, and where the chapter keys go.
#pragma once

#include "flv/container/FlvCuePoints.h"

#include <optional>
#include <string>
#include <vector>

struct Chapter
{
    int ms = 0; // from the file's start
    std::string name;
    bool operator==(const Chapter&) const = default;
};

// One chapter a cue point, in time order; an unnamed one is "Chapter N".
// Points at the same millisecond are one chapter (the first's name).
std::vector<Chapter> ChaptersOf(const flv::CuePointList& points);

// A jump to a chapter may land a little short of its mark: that close
// before it, playback counts as in it.
inline constexpr int kChapterNearMs = 250;

// The chapter that playback at positionMs is in; none before the first.
std::optional<std::size_t> ChapterAt(const std::vector<Chapter>& chapters, int positionMs);

// Where the next chapter key goes from positionMs: the first chapter after
// the one that plays. None past the last.
std::optional<std::size_t> NextChapter(const std::vector<Chapter>& chapters, int positionMs);

// Where the previous chapter key goes: the start of the chapter that plays,
// unless that start is less than kChapterBackMs behind, when it is the
// chapter before (as mpv does, so that a second press goes on back). None
// before the first chapter.
inline constexpr int kChapterBackMs = 5000;
std::optional<std::size_t> PreviousChapter(const std::vector<Chapter>& chapters, int positionMs);

// "Chapter 2 of 5: Name", said when a key or the menu goes there.
std::string ChapterMessage(const std::vector<Chapter>& chapters, std::size_t index);

// SetChapters' text (contract::kChapterList): a line a chapter. A name's
// line breaks and tabs become spaces, so each chapter stays on its line.
std::string ChapterListText(const std::vector<Chapter>& chapters);
