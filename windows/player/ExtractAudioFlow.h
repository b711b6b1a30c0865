// The dialog side of "Extract Audio...": the Save dialog with the types the
// file's audio can be written as (the first proposed), the folder check, the
// copy with the busy pointer, and the message that reports it.
#pragma once

#include <string>

class QWidget;

void RunExtractAudioFlow(QWidget* owner, const std::string& filePath, unsigned soundFormat);
