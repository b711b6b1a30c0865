// The subtitle commands: load a file onto what plays, pick a track or none,
// show or hide them, move their timing; and the tracks on offer for the
// Subtitles sub-menu, as the movie lists them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class PlayerMovie;
class QMenu;
class QWidget;

struct SubtitleTrack
{
    int id = 0;
    bool shown = false;
    std::string name;
};

// GetSubtitles' answer text, one track a line (id, separator, "1" for the
// one shown, separator, name); lines of another form are left out.
std::vector<SubtitleTrack> ParseSubtitleList(std::string_view text);

// Whether a file of this name is one the player reads as subtitles.
bool IsSubtitleFileName(std::string_view path);

class SubtitleCommands
{
public:
    explicit SubtitleCommands(PlayerMovie& movie) : m_movie(movie) {}

    // The Open dialog for a subtitle file, starting in the film's folder.
    void LoadWithDialog(QWidget* parent, const std::string& filmPath);
    void Load(const std::string& path);
    void Select(int id);
    void Toggle();
    // ms later (negative: earlier).
    void Shift(int ms);
    std::vector<SubtitleTrack> Tracks();
    // Puts the tracks in the Subtitles sub-menu, at its placeholder, each
    // carrying firstId + its place, with the shown one ticked; Off is
    // ticked when none is shown.
    void AddTracksMenu(QMenu& menu, unsigned placeholder, unsigned offId, unsigned firstId,
                       std::size_t maxTracks);
    // The engine's id of the track at menu place `index`, from the last menu.
    int TrackIdAt(std::size_t index) const;

private:
    PlayerMovie& m_movie;
    std::vector<int> m_menuIds;
};
