// What H.264 and HEVC share: NAL units with emulation prevention bytes,
// length-prefixed samples, and the sample aspect ratio of the VUI.
#pragma once

#include "flv/bitstream/BitReader.h"
#include "flv/bitstream/FlvPictureSize.h"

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

// An SPS parser: the NAL unit's size when it is an SPS that gives a valid
// picture size (then in out), else 0.
using SpsParser = std::size_t (*)(const std::uint8_t* nal, std::size_t size, PictureSize& out);

// count NAL units from data + at, each after its length in 2 bytes, as the
// decoder configuration records list them. Returns the end of the first one
// parse takes; 0 when none does, at then past them (at size when the list
// runs past the end). A null parse only walks past them.
std::size_t ParseNalArray(const std::uint8_t* data, std::size_t size, std::size_t& at,
                          unsigned count, SpsParser parse, PictureSize& out);

// Whether parse takes one of the NAL units of a length-prefixed sample.
bool FindSpsInSample(const std::uint8_t* data, std::size_t size, unsigned lengthSize,
                     SpsParser parse, PictureSize& out);

// aspect_ratio_info_present_flag and what follows it, at the start of the
// VUI; sets the sample aspect ratio when one is given and valid.
void ReadVuiSampleAspect(BitReader& bits, PictureSize& out);

} // namespace flv
