// The size of AV1 pictures from the sequence header OBU: the largest frame
// size the sequence may use (max_frame_width/height), which is the size of
// every frame that does not override it. Enhanced FLV carries the sequence
// header in the AV1CodecConfigurationRecord of the sequence start tag, and
// key frames repeat it.
#pragma once

#include "flv/bitstream/FlvPictureSize.h"

#include <cstddef>
#include <cstdint>

namespace flv {

// payload is a sequence header OBU's payload (after its header and size).
// Returns the payload's size, 0 when it is not valid.
std::size_t ParseAv1SequenceHeader(const std::uint8_t* payload, std::size_t size, PictureSize& out);

// The first sequence header among OBUs in the low-overhead format (each
// with its size field), as samples and the configuration record hold them.
bool FindAv1SequenceHeader(const std::uint8_t* data, std::size_t size, PictureSize& out);

// An AV1CodecConfigurationRecord: 4 fixed bytes, then configuration OBUs.
std::size_t ParseAv1Configuration(const std::uint8_t* data, std::size_t size, PictureSize& out);

} // namespace flv
