// What a screenshot file is called: after the video and the time it shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "clip 00-01-23.456.png" for /videos/clip.flv at 83.456 s: the video's
// name without its extension, and the time as hours, minutes, seconds and
// milliseconds (no colons, which some file systems refuse). copy > 1 adds
// " (copy)" before the extension, for a name already taken.
std::string ScreenshotName(std::string_view videoPath, std::int64_t positionMs, int copy = 1);
