// The picture header of Sorenson H.263 (FLV CodecID 2): the picture start
// code, a version, the temporal reference and the size, either one of five
// fixed sizes or a custom one of 8 or 16 bits a side.
#pragma once

#include "flv/bitstream/FlvPictureSize.h"

#include <cstddef>
#include <cstdint>

namespace flv {

// data is the video tag body after its first byte. Returns the bytes of the
// header read up to the size (rounded up), 0 when there is no valid header.
std::size_t ParseSorensonPictureHeader(const std::uint8_t* data, std::size_t size,
                                       PictureSize& out);

} // namespace flv
