// What H.264 and HEVC share: NAL units with emulation prevention bytes,
// length-prefixed samples, and the sample aspect ratio of the VUI.
#pragma once

#include "FlvBitReader.h"
#include "FlvPictureSize.h"

#include <cstddef>
#include <cstdint>

namespace flv {

// A NAL unit's payload without its emulation prevention bytes (the 0x03 of
// every 0x000003), copied into out; the bytes written, at most capacity.
std::size_t RemoveEmulationPrevention(const std::uint8_t* in, std::size_t size, std::uint8_t* out,
                                      std::size_t capacity);

// The next NAL unit of a sample in which each unit follows its length in
// lengthSize bytes (1, 2 or 4). Advances data; false at the end or when a
// length runs past it.
bool NextNalUnit(const std::uint8_t*& data, const std::uint8_t* end, unsigned lengthSize,
                 const std::uint8_t*& nal, std::size_t& nalSize);

// aspect_ratio_info_present_flag and what follows it, at the start of the
// VUI; sets the sample aspect ratio when one is given and valid.
void ReadVuiSampleAspect(FlvBitReader& bits, PictureSize& out);

} // namespace flv
