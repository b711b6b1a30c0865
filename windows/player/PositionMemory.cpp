#include "windows/player/PositionMemory.h"

#include "host/MovieRequest.h"
#include "host/PathText.h"
#include "res/ResourceIds.h"
#include "windows/player/PlayerMovie.h"
#include "windows/player/PlayerProfile.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <climits>

void PositionMemory::Load()
{
    m_on = LoadRememberPositions();
    m_positions = LoadPositions(PositionsFilePath());
}

void PositionMemory::Remember()
{
    if (!m_on || m_playingKey.path.empty())
        return;
    const int position = m_movie.PositionMs();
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

void PositionMemory::Begin(const std::string& path, std::int64_t durationMs)
{
    const QFileInfo file(PathText(path));
    m_playingKey = {PathBytes(file.absoluteFilePath()), file.size(),
                    file.lastModified().toMSecsSinceEpoch()};
    m_playingDurationMs = durationMs;
    if (!m_on)
        return;
    if (const std::optional<std::int64_t> kept = m_positions.Find(m_playingKey))
        m_movie.Send(
            BuildNumberRequest(res::kReqResumeAt, int(std::min<std::int64_t>(*kept, INT_MAX))));
}

void PositionMemory::Forget()
{
    if (m_playingKey.path.empty() || !m_positions.Find(m_playingKey))
        return;
    m_positions.Forget(m_playingKey);
    SavePositions(m_positions, PositionsFilePath());
}

void PositionMemory::Toggle()
{
    m_on = !m_on;
    SaveRememberPositions(m_on);
}
