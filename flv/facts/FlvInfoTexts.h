// The texts of the Information window, made from a record here so that the
// window only sends them to its movie: one for each field of FlvInfoFields.h,
// named by its movie variable, in the order they are sent.
#pragma once

#include "flv/facts/FlvInfo.h"

#include <string>
#include <vector>

namespace flv {

struct FlvInfoText
{
    const char* name;
    std::string text;
};

using FlvInfoTexts = std::vector<FlvInfoText>;

FlvInfoTexts MakeInfoTexts(const FlvInfo& info);

// The single formats, for the window and the command-line tool alike.
// Minutes are not carried into hours and take as many digits as they need
// (the longest timestamp an FLV can hold gives "71582:47.295"), up to
// kLongestDurationMs: anything longer shows as ">999999:59.999", so that a
// duration claimed by metadata keeps the text within bounds.
inline constexpr std::int64_t kLongestDurationMs = 999999LL * 60000 + 59999;
std::string FormatDuration(std::int64_t durationMs); // "62:03.004", "-00:01.500"
// A duration in seconds, as metadata gives it, rounded to milliseconds;
// empty when it is not a number.
std::string FormatDurationSeconds(double seconds);
std::string FormatFileSize(std::int64_t bytes);         // "1.5 KB"
std::string FormatFrameRate(std::int32_t frameRate100); // "29.97"
std::string FormatKilobits(std::int64_t bitsPerSecond); // nearest kbit/s, halves up
std::string FormatChannels(std::int32_t channels);      // "Mono", "Stereo", "" without audio
std::string FormatBitDepth(std::int32_t bits);          // "10 bits", "" when not known
std::string FormatSeconds(std::int64_t ms);             // "10.000 s"

} // namespace flv
