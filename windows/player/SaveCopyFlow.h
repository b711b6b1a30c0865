// The dialog side of "Save Copy As MP4/MKV...": the Save dialog with the
// containers the file's streams fit (the better one proposed), the folder
// check, the copy on a thread of its own while the window shows its progress,
// and the message that reports it. Cancel leaves no file.
#pragma once

#include <string>

class QWidget;

struct SaveCopyOptions
{
    // How long the copy runs before its progress is shown: a short file's
    // copy is over before a dialog would be read.
    int progressDelayMs = 500;
};

void RunSaveCopyFlow(QWidget* owner, const std::string& filePath,
                     const SaveCopyOptions& options = {});
