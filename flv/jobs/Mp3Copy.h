// The stored audio track of an FLV file: every audio tag's payload without
// its one-byte audio header, back to back in file order.
#pragma once

#include "flv/container/FlvFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace flv {
class FlvByteSource;

enum class ExtractStatus
{
    Ok,
    CannotOpenInput, // input says why
    NotFlv,          // the scan rejects the input; input says why
    SameFile,        // the output names the input
    CannotCreateOutput,
    ReadFailed,
    WriteFailed,
};

struct ExtractResult
{
    ExtractStatus status = ExtractStatus::Ok;
    int errorNumber = 0;
    ScanResult input; // the input's rejection, as the scan reports it
    bool ok() const { return status == ExtractStatus::Ok; }
    // Whether the failure is the input's (then named by its path) rather
    // than the output's.
    bool aboutInput() const;
};

// The one text that tells a user why an extraction failed: the scan's
// reason for a rejected input, "output is the input", "write failed: ...".
std::string ReasonText(const ExtractResult& result);

struct AudioProbe
{
    ScanResult scan;
    bool hasAudio = false;        // an audio tag with a body was found
    std::uint8_t audioHeader = 0; // its first byte, as the scan would record it
};

// What decides whether extraction is offered (the first audio tag's format),
// found by walking only up to that tag.
AudioProbe ProbeFirstAudio(const std::string& path);

// Takes a full buffer's bytes; false stops the copy.
using PayloadSink = std::function<bool(const std::uint8_t*, std::size_t)>;

// Size of the copy buffer that every payload passes through.
inline constexpr std::size_t kCopyBufferSize = 1024 * 1024;

// The walk itself: payloads are read straight into buffer, which is handed
// to sink whenever it is full and at the end; longer payloads go in pieces.
// A rejected input gives NotFlv, and the reason in *rejection when given.
ExtractStatus CopyAudioPayloads(FlvByteSource& in, std::span<std::uint8_t> buffer,
                                const PayloadSink& sink, ScanResult* rejection = nullptr);

// From the file inPath to outPath, through an unnamed temporary file beside
// a regular output (given its name once complete: FlvOutputFile) or
// directly into anything else.
ExtractResult ExtractAudioFile(const std::string& inPath, const std::string& outPath);
// From the file inPath to an open descriptor, such as standard output.
ExtractResult ExtractAudioToDescriptor(const std::string& inPath, int outFd);
// From memory to memory.
ExtractStatus ExtractAudioFromBuffer(const std::uint8_t* data, std::size_t size,
                                     std::vector<std::uint8_t>& out);

} // namespace flv
