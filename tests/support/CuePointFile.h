// Cue points put into a copy of an FLV file, as encoders write them: an
// onCuePoint script tag where each point falls (ffmpeg writes none).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// source's tags in order, with an onCuePoint tag (name, time, type
// "navigation", no parameters) before the first audio or video tag at or
// after each point's time; points in time order, seconds. False when source
// cannot be read as FLV or out cannot be written.
bool WriteWithCuePoints(const std::string& source, const std::string& out,
                        const std::vector<std::pair<double, std::string>>& points);

} // namespace testsupport
