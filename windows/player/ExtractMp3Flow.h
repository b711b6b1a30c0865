// The dialog side of "Extract MP3...": the Save dialog, the output folder
// check, the copy, and the message that reports it.
#pragma once

#include <string>

class QWidget;
struct FlvInfo;

// Asks where to save the audio of filePath (proposed: the same name with the
// .mp3 extension), makes sure its folder exists, copies the MP3 stream and
// tells the user how it went. A cancelled dialog does nothing.
void RunExtractMp3Flow(QWidget* owner, const std::string& filePath, const FlvInfo& info);
