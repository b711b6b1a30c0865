// The frames that cross the copy-data channel between a starting process and
// the running instance. Each frame is a big-endian 32-bit length of what
// follows, one type byte and a body whose shape the type fixes. Every frame
// comes from another process, so lengths are checked before anything is read
// and a frame longer than the largest legal one is refused from its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

enum class WireType : std::uint8_t
{
    FindWindow = 0x01,   // bytes: the exact window title
    CopyData = 0x02,     // value: dwData; bytes: the record's cbData bytes
    Activate = 0x03,     // value: the window id
    WindowFound = 0x81,  // value: the window id, 0 when none has the title
    CopyDataDone = 0x82, // value: 1, sent after the receiver's handler returned
    ActivateDone = 0x83, // value: 1 when the window was found and raised, else 0
};

// A record carries a second start's files, each path with its NUL: room for
// a few thousand, as a shell's wildcard gives them.
inline constexpr std::size_t kMaxCopyDataBytes = 1 << 20;
inline constexpr std::size_t kMaxTitleBytes = 1024;
// Type byte, 64-bit dwData, 32-bit cbData, the bytes.
inline constexpr std::size_t kMaxFrameLength = 1 + 8 + 4 + kMaxCopyDataBytes;
inline constexpr std::size_t kFrameHeaderSize = 4;

struct WireMessage
{
    WireType type = WireType::FindWindow;
    std::uint64_t value = 0;
    std::string bytes;

    bool operator==(const WireMessage&) const = default;
};

enum class WireStatus
{
    Complete,   // one message read; consumed says how many bytes it took
    Incomplete, // a valid prefix: wait for more bytes
    Malformed,  // no continuation makes this a valid frame
};

struct WireParse
{
    WireStatus status = WireStatus::Incomplete;
    std::size_t consumed = 0;
};

// Reads the first frame of data[0, size). Never reads past size.
WireParse ParseWireMessage(const std::uint8_t* data, std::size_t size, WireMessage& out);

// The frame of message; empty when the message cannot be framed (a title or
// record over its limit, a value on a type that carries bytes only).
std::vector<std::uint8_t> SerializeWireMessage(const WireMessage& message);

} // namespace desktop
