// The repaired copy of a damaged FLV file, one that every player can seek
// in: the header's flags from the content, DataOffset 9, every
// PreviousTagSize right, the cut end and unreadable tags dropped, the
// timeline made whole, and a fresh onMetaData first with the measured
// values and a keyframe index of the copy's own key frames (the original
// metadata's other properties, such as its title, are kept).
//
// The file is read twice: once to decide what the copy holds and where each
// of its key frames will stand, once to write it. The metadata that holds
// the index comes before the key frames it points at, so its size moves
// them; since every AMF0 number takes 8 bytes whatever its value, that size
// is known before the positions are, and one layout pass suffices.
#pragma once

#include "flv/container/FlvFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace flv {

class FlvByteSource;

enum class RepairStatus
{
    Ok,
    CannotOpenInput,
    NotFlv,
    SameFile, // the output names the input
    CannotCreateOutput,
    ReadFailed,
    WriteFailed,
    InputChanged, // the input changed between the two passes
};

struct RepairResult
{
    RepairStatus status = RepairStatus::Ok;
    int errorNumber = 0;
    ScanResult scan;
    // What was mended, for people, in the order of the faults' kinds.
    std::vector<std::string> mends;
    std::uint64_t tagsKept = 0;
    std::uint64_t tagsDropped = 0;
    std::uint64_t keyFramesIndexed = 0;
    std::uint64_t bytesWritten = 0;
    bool ok() const { return status == RepairStatus::Ok; }
    // The failure is the input's (not the output's).
    bool aboutInput() const;
};

// The reason of a failed repair, as the command-line tool gives it
// ("output is the input", "write failed: No space left on device").
std::string ReasonText(const RepairResult& result);

// Takes the copy's bytes in order; false stops the repair.
using RepairSink = std::function<bool(const std::uint8_t*, std::size_t)>;

// The two passes over a source, the copy going to sink.
RepairResult RepairSource(FlvByteSource& in, const RepairSink& sink);

// From the file inPath to outPath, through a temporary file beside a regular
// output that is renamed into place once complete; inPath is only read.
RepairResult RepairFile(const std::string& inPath, const std::string& outPath);
// From the file inPath to an open descriptor, such as standard output.
RepairResult RepairToDescriptor(const std::string& inPath, int outFd);
// From memory to memory.
RepairResult RepairBuffer(const std::uint8_t* data, std::size_t size,
                          std::vector<std::uint8_t>& out);

} // namespace flv
