// Positions kept from one open of a file to the next.
#include "windows/player/PlayerDialog.h"

#include "host/MovieAnswer.h"
#include "host/MovieRequest.h"
#include "res/ResourceIds.h"
#include "windows/player/PlayerProfile.h"

#include <climits>

void PlayerDialog::LoadPlayerLists()
{
    m_rememberPositions = LoadRememberPositions();
    m_positions = LoadPositions(PositionsFilePath());
    m_recentFiles = LoadRecentFiles();
}

int PlayerDialog::MoviePositionMs()
{
    return ReadValueAnswer(Send(BuildRequest(res::kReqGetPosition)));
}

void PlayerDialog::RememberPosition()
{
    if (!m_rememberPositions || m_playingKey.path.empty())
        return;
    const int position = MoviePositionMs();
    // -1: nothing plays (never started, or could not be played).
    if (position < 0)
        return;
    if (IsWorthResuming(position, m_playingDurationMs))
        m_positions.Remember(m_playingKey, position);
    else if (m_positions.Find(m_playingKey))
        m_positions.Forget(m_playingKey);
    else
        return; // nothing kept, nothing to write
    SavePositions(m_positions, PositionsFilePath());
}

void PlayerDialog::ResumePosition()
{
    if (!m_rememberPositions)
        return;
    if (const std::optional<std::int64_t> kept = m_positions.Find(m_playingKey))
        Send(BuildNumberRequest(res::kReqResumeAt, int(std::min<std::int64_t>(*kept, INT_MAX))));
}

void PlayerDialog::ForgetPosition()
{
    if (m_playingKey.path.empty() || !m_positions.Find(m_playingKey))
        return;
    m_positions.Forget(m_playingKey);
    SavePositions(m_positions, PositionsFilePath());
}

void PlayerDialog::ToggleRememberPositions()
{
    m_rememberPositions = !m_rememberPositions;
    SaveRememberPositions(m_rememberPositions);
}
