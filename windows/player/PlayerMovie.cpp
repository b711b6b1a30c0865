#include "windows/player/PlayerMovie.h"

#include "host/CShockwaveflash1.h"
#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/MovieContract.h"
#include "res/ResourceIds.h"

std::string PlayerMovie::GetVariable(const std::string& name)
{
    return m_flash.GetVariable(name);
}

void PlayerMovie::SetVariable(const std::string& name, const std::string& value)
{
    m_flash.SetVariable(name, value);
}

std::string PlayerMovie::Send(const std::string& request)
{
    return m_flash.CallFunction(request);
}

int PlayerMovie::PlayingState()
{
    return ReadLeadingInt(GetVariable(contract::var::kPlayingState));
}

bool PlayerMovie::IsFullScreen()
{
    return GetVariable(contract::var::kIsFullScreen) == "1";
}

int PlayerMovie::PositionMs()
{
    return ReadValueAnswer(Send(BuildRequest(res::kReqGetPosition)));
}

void PlayerMovie::ShowMessage(const std::string& text)
{
    Send(BuildTextRequest(res::kReqShowMessage, text));
}
