#include "windows/player/PlaybackCommands.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"
#include "windows/player/PlayerMovie.h"

#include <string>

void PlaybackCommands::PlayPause()
{
    m_movie.Send(BuildRequest(res::kReqPausePlay));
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
