// The playback commands: play and pause, jumps, frames, speed, volume and
// the aspect ratio, each one request to the movie. Whether a file is open
// is the command table's question, asked before any of these runs.
#pragma once

class PlayerMovie;

class PlaybackCommands
{
public:
    explicit PlaybackCommands(PlayerMovie& movie) : m_movie(movie) {}

    void PlayPause();
    // Apart, as media keys and the desktop's controls have them: each does
    // nothing when the file already is so.
    void Play();
    void Pause();
    // Paused at the start: a play starts the file over.
    void Stop();
    // To a time in the file (milliseconds), within it.
    void SeekTo(int milliseconds);
    // A volume of 0 to 100; a speed (a rate, 1 the file's own) by number.
    void SetVolume(int volume);
    void SetSpeed(double rate);
    void Jump(int seconds);
    void GoToPercent(int percent);
    void StepFrame(int frames);
    // contract::kSpeedUp, kSpeedDown or kSpeedNormal.
    void ChangeSpeed(const char* step);
    void Mute();
    void VolumeUp();
    void VolumeDown();
    // Wheel travel in eighths of a degree; a notch of 120 is a volume step.
    void Wheel(int angleDelta);
    // contract::kAspect*; the movie lays itself out again.
    void SetAspectRatio(int value);
    int AspectRatio();
    // A here, then B here, then no loop.
    void AbLoop();

private:
    PlayerMovie& m_movie;
    // Wheel travel not yet turned into volume steps (touchpads send small
    // deltas).
    int m_wheelDelta = 0;
};
