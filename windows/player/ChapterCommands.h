// The chapter commands: the next and the previous chapter, a chapter of the
// Go To menu's Chapters; and the open file's chapters, as the walk at open
// found them, sent to the movie for the seek bar.
#pragma once

#include "windows/player/Chapters.h"

#include <cstddef>
#include <vector>

class PlayerMovie;
class QAction;

class ChapterCommands
{
public:
    explicit ChapterCommands(PlayerMovie& movie) : m_movie(movie) {}

    // The open file's; a file opened has none until its walk says.
    void Set(std::vector<Chapter> chapters);
    const std::vector<Chapter>& chapters() const { return m_chapters; }

    void Next();
    void Previous();
    void GoTo(std::size_t index);
    // Puts the chapters where the menu's place for them is (place goes),
    // each carrying firstId + its index, the one that plays ticked.
    void FillMenu(QAction* place, unsigned firstId, std::size_t most);

private:
    int Position();

    PlayerMovie& m_movie;
    std::vector<Chapter> m_chapters;
};
