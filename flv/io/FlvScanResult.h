// Whether a path was taken as an FLV file and, when not, why: the one
// answer every reader and command gives about its input.
#pragma once

#include <string>

namespace flv {

enum class ScanStatus
{
    Accepted,
    CannotOpen,     // errorNumber holds errno
    NotRegularFile, // kind says what the path names instead
    TooShort,       // fewer than 10 bytes
    NotFlv,         // no "FLV" signature
    BadVersion,     // version holds the file's Version byte
};

// What a path names when it is not a regular file.
enum class FileKind
{
    Other,
    Directory,
    Fifo,
    Device,
    Socket,
};

struct ScanResult
{
    ScanStatus status = ScanStatus::Accepted;
    int version = 0;
    int errorNumber = 0;
    FileKind kind = FileKind::Other;
    bool accepted() const { return status == ScanStatus::Accepted; }
};

// The one text that tells a user why a file was rejected, wherever it is
// shown: "version 2", "not a regular file (a FIFO)".
std::string ReasonText(const ScanResult& result);

} // namespace flv
