// The clip: its start and end set at the time shown (the I and O keys),
// drawn as a span on the seek bar, and saved as cut writes it, through the
// one copy flow. A file opened starts with no clip.
#pragma once

#include "res/MovieContract.h"

#include <string>

class CopyRun;
class PlayerMovie;
class QWidget;

// "clip_01m20s-02m05s.flv": the clip's times in the name proposed for it,
// hours only where there are any ("clip_1h02m03s-1h05m00s.mkv"). endMs: the
// file's end where the clip has none, kClipUnset where that is not known
// ("clip_01m20s-end.flv").
std::string ClipFileName(int startMs, int endMs, const std::string& extension);

// "Clip 01:20 - 02:05", "Clip from 01:20 to the end", "Clip from the start to
// 02:05": what the keys say they set.
std::string ClipMessage(int startMs, int endMs);

// Saves the part of filePath from startMs (or the start) to endMs (or the
// end), as FLV, MP4 or Matroska where the streams fit; the run, or nullptr
// when nothing was started. fileEndMs names a clip that runs to the end.
CopyRun* RunSaveClipFlow(QWidget* owner, const std::string& filePath, int startMs, int endMs,
                         int fileEndMs, int progressDelayMs = 500);

class ClipCommands
{
public:
    explicit ClipCommands(PlayerMovie& movie) : m_movie(movie) {}

    int startMs() const { return m_startMs; }
    int endMs() const { return m_endMs; }
    bool set() const
    {
        return m_startMs != contract::kClipUnset || m_endMs != contract::kClipUnset;
    }

    // At the time shown. A start at or past the end drops the end, and an
    // end at or before the start drops the start: the key pressed last wins.
    void SetStart();
    void SetEnd();
    void Clear();
    // The next file starts with none; nothing is said.
    void Forget();
    void Save(QWidget* owner, const std::string& filePath, int fileEndMs);

private:
    void Show();

    PlayerMovie& m_movie;
    int m_startMs = contract::kClipUnset;
    int m_endMs = contract::kClipUnset;
};
