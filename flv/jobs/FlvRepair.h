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
#include "flv/jobs/FlvJob.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace flv {

class FlvByteSource;

// What the copy holds, beside the job's result (whose notes say what was
// mended, in the order of the faults' kinds).
struct RepairCounts
{
    std::uint64_t tagsKept = 0;
    std::uint64_t tagsDropped = 0;
    std::uint64_t keyFramesIndexed = 0;
    std::uint64_t bytesWritten = 0;
};

// Takes the copy's bytes in order; false stops the repair.
using RepairSink = std::function<bool(const std::uint8_t*, std::size_t)>;

// The two passes over a source, the copy going to sink; progress is that of
// the second pass, and a cancel is seen in either.
JobResult RepairSource(FlvByteSource& in, const RepairSink& sink, const JobControl& control = {},
                       RepairCounts* counts = nullptr);

// From the file inPath to outPath, through a temporary file beside a regular
// output that is renamed into place once complete; inPath is only read.
JobResult RepairFile(const std::string& inPath, const std::string& outPath,
                     const JobControl& control = {}, RepairCounts* counts = nullptr);
// From the file inPath to an open descriptor, such as standard output.
JobResult RepairToDescriptor(const std::string& inPath, int outFd, const JobControl& control = {},
                             RepairCounts* counts = nullptr);
// From memory to memory.
JobResult RepairBuffer(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                       RepairCounts* counts = nullptr);

} // namespace flv
