// The copy commands: Extract MP3, Extract Audio, Save Copy As MP4/MKV and
// Save Repaired Copy, each a copy out of the open file through the one copy
// flow (CopyFlow.h). What each needs (an MP3 track, any audio, damage) is
// the command table's question, asked before any of these runs.
#pragma once

#include <string>

class CopyRun;
class PlayerFiles;
class QWidget;
namespace flv {
struct FlvInfo;
}

class CopyCommands
{
public:
    CopyCommands(QWidget* owner, const PlayerFiles& files) : m_owner(owner), m_files(files) {}

    void ExtractMp3();
    void ExtractAudio();
    void SaveCopyAs();
    void SaveRepairedCopy();

private:
    QWidget* m_owner;
    const PlayerFiles& m_files;
};

// Each copy's request, from the Save dialog on; the run, or nullptr when
// nothing was started. They run under the window's commands and on their
// own in the tests. progressDelayMs: when a still running copy shows its
// progress.
inline constexpr int kCopyProgressDelayMs = 500;

// The stored MP3 track of info's file (the same name with .mp3 proposed).
CopyRun* RunExtractMp3Flow(QWidget* owner, const std::string& filePath, const flv::FlvInfo& info,
                           int progressDelayMs = kCopyProgressDelayMs);
// The audio, in the types the file's audio can be written as (the first
// proposed). A format with no way out is read again for the words of why,
// and nothing is written unasked.
CopyRun* RunExtractAudioFlow(QWidget* owner, const std::string& filePath, unsigned soundFormat,
                             int progressDelayMs = kCopyProgressDelayMs);
// The audio and video in the containers the streams fit (the better one
// proposed).
CopyRun* RunSaveCopyFlow(QWidget* owner, const std::string& filePath,
                         int progressDelayMs = kCopyProgressDelayMs);
// The repaired copy, NAME.fixed.flv beside the file proposed; its message
// names what was mended.
CopyRun* RunRepairFlow(QWidget* owner, const std::string& filePath,
                       int progressDelayMs = kCopyProgressDelayMs);
