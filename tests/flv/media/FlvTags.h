// FLV files taken apart and put together again, to make the files ffmpeg
// does not write: a stream whose audio changes format, HEVC and AV1 in
// FLV's enhanced video headers (from ffmpeg's MP4 files), HEVC as CodecID 12.
#pragma once

#include "support/FlvWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mediatest {

struct FlvTag
{
    std::uint8_t type = 0;
    std::uint32_t timestamp = 0;
    std::vector<std::uint8_t> body;
};

// Every tag of an FLV file, read with the project's own tag walk.
std::vector<FlvTag> ReadFlvTags(const std::string& path);

// Appends tags to w, their timestamps moved by shiftMs.
void AppendTags(testsupport::FlvWriter& w, const std::vector<FlvTag>& tags,
                std::int64_t shiftMs = 0);

enum class VideoHeaderStyle
{
    Enhanced,   // IsExHeader with the FourCC ("hvc1", "av01")
    LegacyHevc, // CodecID 12, laid out as AVC
};

// An FLV file from an MP4 file's video (HEVC or AV1) and AAC audio.
bool FlvFromMp4(const std::string& mp4, const std::string& flv, VideoHeaderStyle style);

} // namespace mediatest
