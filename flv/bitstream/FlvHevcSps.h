// The size of HEVC pictures from a sequence parameter set: luma size, the
// conformance window, and the sample aspect ratio of the VUI (which comes
// after the reference picture sets, so those are walked too). FLV carries
// the SPS in the HEVCDecoderConfigurationRecord of the sequence start tag.
#pragma once

#include "flv/bitstream/FlvPictureSize.h"

#include <cstddef>
#include <cstdint>

namespace flv {

// nal is one NAL unit of type 33, its 2-byte header included. Returns its
// size, 0 when it is no SPS or does not give a valid size.
std::size_t ParseHevcSps(const std::uint8_t* nal, std::size_t size, PictureSize& out);

// The first SPS of an HEVCDecoderConfigurationRecord; lengthSize receives
// the size of the NAL unit lengths in the samples that follow.
std::size_t ParseHevcConfiguration(const std::uint8_t* data, std::size_t size, PictureSize& out,
                                   unsigned& lengthSize);

// An SPS among the NAL units of one sample.
bool FindHevcSpsInSample(const std::uint8_t* data, std::size_t size, unsigned lengthSize,
                         PictureSize& out);

} // namespace flv
