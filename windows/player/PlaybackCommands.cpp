#include "windows/player/PlaybackCommands.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "windows/player/PlayerMovie.h"

#include <QByteArray>

#include <string>

void PlaybackCommands::PlayPause()
{
    m_movie.Send(BuildRequest(res::kReqPausePlay));
}

void PlaybackCommands::Play()
{
    if (m_movie.PlayingState() == contract::kPaused)
        PlayPause();
}

void PlaybackCommands::Pause()
{
    if (m_movie.PlayingState() == contract::kPlaying)
        PlayPause();
}

void PlaybackCommands::Stop()
{
    Pause();
    SeekTo(0);
}

void PlaybackCommands::SeekTo(int milliseconds)
{
    m_movie.Send(BuildNumberRequest(res::kReqSeekTo, milliseconds));
}

void PlaybackCommands::SetVolume(int volume)
{
    m_movie.Send(BuildNumberRequest(res::kReqVolumeNumber, volume));
}

void PlaybackCommands::SetSpeed(double rate)
{
    // The movie reads the text as C does, whatever the locale.
    m_movie.Send(
        BuildTextRequest(res::kReqChangeSpeed, QByteArray::number(rate, 'g', 6).toStdString()));
}

void PlaybackCommands::Jump(int seconds)
{
    m_movie.Send(BuildNumberRequest(res::kReqMovieSeeking, seconds));
}

void PlaybackCommands::GoToPercent(int percent)
{
    m_movie.Send(BuildNumberRequest(res::kReqSeekToPercent, percent));
}

void PlaybackCommands::StepFrame(int frames)
{
    m_movie.Send(BuildNumberRequest(res::kReqStepFrame, frames));
}

void PlaybackCommands::ChangeSpeed(const char* step)
{
    m_movie.Send(BuildTextRequest(res::kReqChangeSpeed, step));
}

void PlaybackCommands::Mute()
{
    m_movie.Send(BuildRequest(res::kReqMute));
}

void PlaybackCommands::VolumeUp()
{
    m_movie.Send(BuildTextRequest(res::kReqVolumeText, contract::kVolumeUp));
}

void PlaybackCommands::VolumeDown()
{
    m_movie.Send(BuildTextRequest(res::kReqVolumeText, contract::kVolumeDown));
}

void PlaybackCommands::Wheel(int angleDelta)
{
    constexpr int kNotch = 120;
    m_wheelDelta += angleDelta;
    for (; m_wheelDelta >= kNotch; m_wheelDelta -= kNotch)
        VolumeUp();
    for (; m_wheelDelta <= -kNotch; m_wheelDelta += kNotch)
        VolumeDown();
}

void PlaybackCommands::SetAspectRatio(int value)
{
    m_movie.SetVariable(contract::var::kAspectRatio, std::to_string(value));
    m_movie.Send(BuildRequest(res::kReqResetLayout));
}

int PlaybackCommands::AspectRatio()
{
    return ReadLeadingInt(m_movie.GetVariable(contract::var::kAspectRatio));
}

void PlaybackCommands::AbLoop()
{
    m_movie.Send(BuildRequest(res::kReqAbLoop));
}
