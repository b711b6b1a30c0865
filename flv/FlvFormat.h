// The FLV container's fixed layouts, parsed from memory. Each parser takes a
// buffer and returns the bytes it consumed, 0 when the buffer is too short;
// numbers are big-endian and read byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace flv {

inline constexpr std::size_t kFileHeaderSize = 9;
inline constexpr std::size_t kTagHeaderSize = 11;
inline constexpr std::size_t kPreviousTagSizeBytes = 4;

inline constexpr std::uint8_t kTagAudio = 8;
inline constexpr std::uint8_t kTagVideo = 9;
inline constexpr std::uint8_t kTagScript = 18;

struct FileHeader
{
    bool signatureOk = false; // the first three bytes are "FLV"
    std::uint8_t version = 0;
    std::uint8_t typeFlags = 0;
    std::uint32_t dataOffset = 0;
};

struct TagHeader
{
    std::uint8_t tagType = 0;
    std::uint32_t dataSize = 0;
    // Timestamp with TimestampExtended as its high byte.
    std::uint32_t timestamp = 0;
    std::uint32_t streamId = 0;
};

inline std::uint32_t ReadU24(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
}

inline std::uint32_t ReadU32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | ReadU24(p + 1);
}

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

std::size_t ParseFileHeader(const std::uint8_t* data, std::size_t size, FileHeader& out);
std::size_t ParseTagHeader(const std::uint8_t* data, std::size_t size, TagHeader& out);

} // namespace flv
