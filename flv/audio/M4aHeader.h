// MP4 audio (.m4a) for one AAC stream: the file type ("ftyp"), the frames
// back to back in one "mdat" box, and the sample table ("moov") made from
// their sizes, either after the frames (written in one pass, the size of
// "mdat" filled in at the end) or before them (the layout that plays while
// it loads, for outputs that cannot go back: the sizes come first).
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

// "ftyp", appended to out.
void M4aFileType(std::vector<std::uint8_t>& out);
// The 8-byte "mdat" header for dataBytes of frames.
void M4aMediaData(std::uint64_t dataBytes, std::uint8_t out[8]);
// "moov" for frames that lie back to back from dataOffset of the file on.
// False when the sizes or the duration do not fit the boxes' 32-bit fields.
bool M4aMovie(const M4aTrack& track, std::uint64_t dataOffset, std::vector<std::uint8_t>& out);
// Everything before the first frame when the table comes first: "ftyp",
// "moov" (pointing into what follows) and the "mdat" header.
bool M4aHeader(const M4aTrack& track, std::vector<std::uint8_t>& out);

} // namespace flv
