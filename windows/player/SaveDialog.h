// The Save dialog of the flows that write a copy out of the open file: the
// proposed name in the file's folder, one type a container, the type chosen
// giving the extension of a name typed without one, and the question before
// a file is replaced.
#pragma once

#include <string>
#include <vector>

class QWidget;

struct SaveType
{
    std::string label;     // "M4A Files"
    std::string extension; // "m4a", without the dot
};

// The path chosen, empty when the user cancels. defaultPath's extension
// should be the first type's.
std::string AskSavePath(QWidget* owner, const char* objectName, const std::string& defaultPath,
                        const std::vector<SaveType>& types);

// A type's label in the dialogs' style: "MP4 Files" for "mp4".
std::string TypeLabel(const std::string& extension);
