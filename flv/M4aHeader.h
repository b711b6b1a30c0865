// MP4 audio (.m4a) for one AAC stream laid out for playing while it loads:
// the file type and the whole sample table (the "moov" box) come first,
// made from the frames' sizes, and the frames follow in one "mdat" box.
// The frames are then copied as they are, in one pass.
#pragma once

#include <cstdint>
#include <vector>

namespace flv {

struct M4aTrack
{
    std::uint32_t sampleRate = 0; // of the core AAC stream: the time scale
    std::uint16_t channels = 0;
    std::vector<std::uint8_t> audioSpecificConfig;
    std::vector<std::uint32_t> frameSizes; // in file order
    std::uint32_t frameSamples = 1024;
};

// Everything before the first frame's bytes: "ftyp", "moov" (whose chunk
// offsets point into what follows) and the "mdat" header. False when the
// sizes or the duration do not fit the boxes' 32-bit fields.
bool M4aHeader(const M4aTrack& track, std::vector<std::uint8_t>& out);

} // namespace flv
