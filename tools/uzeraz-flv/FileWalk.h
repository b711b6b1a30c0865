// The files a run over a whole archive works on: each path named on the
// command line, and the files of each folder named (with recursive, of its
// subfolders too), in a fixed order: the paths as given, a folder's entries
// sorted by name, a subfolder's files where its name sorts.
//
// A file named on the command line is always tried. In a folder, a name
// ending in ".flv" (any case) is always tried, so that what it names is
// reported whatever it is (the reader refuses a FIFO or a device without
// opening it); any other name only when it is a regular file whose content
// starts with the FLV signature (see HasFlvSignature). Symbolic links
// are followed; a folder already walked is not walked again, so links that
// loop cost nothing. What cannot be read (a folder, a dangling link, a link
// that loops on itself) becomes an entry of its own holding the error.
#pragma once

#include <string>
#include <vector>

struct WalkEntry
{
    std::string path;
    // False for a file found in a folder under a name other than *.flv.
    bool tryAlways = true;
    // Not 0 when the entry could not be read: the errno.
    int errorNumber = 0;
    bool isFolder = false;
};

std::vector<WalkEntry> WalkPaths(const std::vector<std::string>& paths, bool recursive);

// Whether the file starts with "FLV" and the version byte 1. A file that
// cannot be opened counts as one, so that its error is reported.
bool HasFlvSignature(const std::string& path);
