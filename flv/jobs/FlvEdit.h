// Cuts and joins of FLV files, every packet kept byte for byte, written as
// the repaired copy is (FlvCopyWriter: a fresh onMetaData with the copy's
// own keyframe index). Both read their inputs through the inspection that
// the repair uses, so damage is stepped over the same way, and the times
// they cut at are the mended timeline's.
#pragma once

#include "flv/jobs/FlvJob.h"
#include "flv/jobs/FlvReencode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace flv {

// "12.5" (seconds) or "[hh:]mm:ss[.mmm]"; nothing when it is neither.
std::optional<double> ParseCutTime(const std::string& text);

struct CutSpan
{
    double from = 0;          // seconds
    std::optional<double> to; // seconds; none: to the end
    bool exact = false;       // starts at `from` itself, not at a key frame
};

// The part of inPath from the key frame at or before span.from (notes say
// when that is earlier) to just before the first picture at or after
// span.to; audio and script tags by the same times, whole; times start at
// 0. Cue points in the span are kept, moved with it.
//
// span.exact: the cut starts at span.from itself. The pictures shown from
// there up to the next key frame are encoded anew by reencoder (H.264 and
// Sorenson H.263; other video is refused before anything is written), the
// first a key frame at time 0; from that key frame on every packet is
// copied. An H.264 copy's sequence header carries both parts' parameter
// sets. The note says how many pictures were encoded.
JobResult CutFlv(const std::string& inPath, const std::string& outPath, const CutSpan& span,
                 const JobControl& control = {}, PictureReencoder* reencoder = nullptr);

// The parts one after another, each part's times continuing one frame after
// the end of the one before. Parts whose codecs, picture size or audio
// format differ from the first's are refused (which part, what differs)
// before anything is written.
JobResult JoinFlv(const std::vector<std::string>& inPaths, const std::string& outPath,
                  const JobControl& control = {});

} // namespace flv
