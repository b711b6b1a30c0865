// The texts of the Information window, made from a record here so that the
// window only sends them to its movie: one for each field of FlvInfoFields.h,
// named by its movie variable, in the order they are sent.
#pragma once

#include "FlvInfo.h"

#include <string>
#include <vector>

struct FlvInfoText
{
    const char* name;
    std::string text;
};

using FlvInfoTexts = std::vector<FlvInfoText>;

FlvInfoTexts MakeInfoTexts(const FlvInfo& info);

// The single formats, for the window and the command-line tool alike.
std::string FormatDuration(std::int64_t durationMs);    // "62:03.004"
std::string FormatFileSize(std::int64_t bytes);         // "1.5 KB"
std::string FormatFrameRate(std::int32_t frameRate100); // "29.97"
std::string FormatKilobits(std::int64_t bitsPerSecond); // nearest kbit/s, halves up
std::string FormatChannels(std::int32_t channels);      // "Mono", "Stereo", "" without audio
