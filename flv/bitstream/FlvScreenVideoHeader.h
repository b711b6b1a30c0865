// The image header that starts every frame of screen video (FLV CodecIDs 3
// and 6): block width, image width, block height, image height.
#pragma once

#include "flv/bitstream/FlvPictureSize.h"

#include <cstddef>
#include <cstdint>

namespace flv {

// data is the video tag body after its first byte. Returns 4 (the header's
// bytes), 0 when it is cut short or gives an empty image.
std::size_t ParseScreenVideoHeader(const std::uint8_t* data, std::size_t size, PictureSize& out);

} // namespace flv
