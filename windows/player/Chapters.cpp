#include "windows/player/Chapters.h"

#include "res/MovieContract.h"

#include <algorithm>
#include <climits>
#include <cmath>

std::vector<Chapter> ChaptersOf(const flv::CuePointList& points)
{
    std::vector<Chapter> chapters;
    for (const flv::CuePoint& point : points.points()) {
        if (!std::isfinite(point.time) || point.time < 0)
            continue;
        const int ms = int(std::min(std::round(point.time * 1000), double(INT_MAX)));
        if (!chapters.empty() && chapters.back().ms == ms)
            continue;
        chapters.push_back({ms, point.name});
    }
    for (std::size_t i = 0; i < chapters.size(); ++i)
        if (chapters[i].name.empty())
            chapters[i].name = "Chapter " + std::to_string(i + 1);
    return chapters;
}

std::optional<std::size_t> ChapterAt(const std::vector<Chapter>& chapters, int positionMs)
{
    const long long at = (long long)positionMs + kChapterNearMs;
    const auto after = std::upper_bound(chapters.begin(), chapters.end(), at,
                                        [](long long ms, const Chapter& c) { return ms < c.ms; });
    if (after == chapters.begin())
        return std::nullopt;
    return std::size_t(after - chapters.begin() - 1);
}

std::optional<std::size_t> NextChapter(const std::vector<Chapter>& chapters, int positionMs)
{
    const std::optional<std::size_t> current = ChapterAt(chapters, positionMs);
    const std::size_t next = current ? *current + 1 : 0;
    if (next >= chapters.size())
        return std::nullopt;
    return next;
}

std::optional<std::size_t> PreviousChapter(const std::vector<Chapter>& chapters, int positionMs)
{
    const std::optional<std::size_t> current = ChapterAt(chapters, positionMs);
    if (!current)
        return std::nullopt;
    if ((long long)positionMs - chapters[*current].ms >= kChapterBackMs)
        return current;
    // At the first chapter's start already: there it stays.
    return *current == 0 ? std::optional<std::size_t>(0) : std::optional<std::size_t>(*current - 1);
}

std::string ChapterMessage(const std::vector<Chapter>& chapters, std::size_t index)
{
    if (index >= chapters.size())
        return {};
    return "Chapter " + std::to_string(index + 1) + " of " + std::to_string(chapters.size()) +
           ": " + chapters[index].name;
}

std::string ChapterListText(const std::vector<Chapter>& chapters)
{
    std::string text;
    for (const Chapter& chapter : chapters) {
        std::string name = chapter.name;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; },
            ' ');
        text += std::to_string(chapter.ms) + contract::kChapterSeparator + name + "\n";
    }
    return text;
}
