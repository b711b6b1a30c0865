// The copy commands: Extract MP3, Extract Audio, Save Copy As MP4/MKV and
// Save Repaired Copy, each a copy out of the open file through the one
// copy flow. What each needs (an MP3 track, any audio, damage) is the
// command table's question, asked before any of these runs.
#pragma once

class PlayerFiles;
class QWidget;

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
