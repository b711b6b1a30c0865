// Positions kept from one open of a file to the next: where the file that
// plays was left when another opens or the window closes, and where it
// starts again when it is opened later.
#pragma once

#include "windows/player/ResumeStore.h"

#include <cstdint>
#include <string>

class PlayerMovie;

class PositionMemory
{
public:
    explicit PositionMemory(PlayerMovie& movie) : m_movie(movie) {}

    // The saved setting and list.
    void Load();
    // Keeps where the playing file is now (or forgets it, near either end).
    void Remember();
    // path starts playing: it is what positions are kept under from now,
    // and it resumes where it was left.
    void Begin(const std::string& path, std::int64_t durationMs);
    // How long the playing file is, once its walk has said.
    void SetDuration(std::int64_t durationMs) { m_playingDurationMs = durationMs; }
    // The playing file starts from the beginning next time.
    void Forget();
    void Toggle();
    bool on() const { return m_on; }

private:
    PlayerMovie& m_movie;
    // The file that plays, as it was when opened: what its position is kept
    // under, and how long it is.
    ResumeKey m_playingKey;
    std::int64_t m_playingDurationMs = 0;
    ResumeStore m_positions;
    bool m_on = true;
};
