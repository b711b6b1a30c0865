// The frame header of On2 VP6 as FLV carries it (CodecIDs 4 and 5). The tag
// body starts with one byte of crop (how many pixels of the last macroblock
// column and row are not shown, high and low nibble); VP6 with alpha adds
// the 3-byte offset of the alpha plane. Only key frames give the size: the
// stored macroblock rows and columns.
#pragma once

#include "flv/bitstream/FlvPictureSize.h"

#include <cstddef>
#include <cstdint>

namespace flv {

// data is the video tag body after its first byte. Returns the bytes read
// up to the size, 0 when this is no key frame or the header is not valid.
std::size_t ParseVp6Header(const std::uint8_t* data, std::size_t size, bool alpha,
                           PictureSize& out);

} // namespace flv
