// The player movie as the window's parts see it: its variables and its
// requests, through the control. Every call throws flash::ControlError when
// the control fails.
#pragma once

#include <string>

class CShockwaveflash1;

class PlayerMovie
{
public:
    explicit PlayerMovie(CShockwaveflash1& flash) : m_flash(flash) {}

    std::string GetVariable(const std::string& name);
    void SetVariable(const std::string& name, const std::string& value);
    std::string Send(const std::string& request);

    // 0 no file, 1 playing, 2 paused (contract::kPlaying and on: a file).
    int PlayingState();
    // Exactly "1"; the window keeps no flag of its own.
    bool IsFullScreen();
    // Where playback is; -1 when nothing plays.
    int PositionMs();
    // A short line over the picture.
    void ShowMessage(const std::string& text);

private:
    CShockwaveflash1& m_flash;
};
