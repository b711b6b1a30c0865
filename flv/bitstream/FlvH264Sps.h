// The size of H.264 pictures from a sequence parameter set: macroblocks,
// field coding, the cropping window, and the sample aspect ratio of the VUI.
// FLV carries the SPS in the AVCDecoderConfigurationRecord of the sequence
// header tag, and some streams repeat it inside their key frames.
#pragma once

#include "flv/bitstream/FlvPictureSize.h"

#include <cstddef>
#include <cstdint>

namespace flv {

// nal is one NAL unit of type 7, its header byte included. Returns its
// size, 0 when it is no SPS or does not give a valid size.
std::size_t ParseH264Sps(const std::uint8_t* nal, std::size_t size, PictureSize& out);

// The first SPS of an AVCDecoderConfigurationRecord; lengthSize receives
// the size of the NAL unit lengths in the samples that follow (1 to 4).
std::size_t ParseAvcConfiguration(const std::uint8_t* data, std::size_t size, PictureSize& out,
                                  unsigned& lengthSize);

// An SPS among the NAL units of one sample.
bool FindH264SpsInSample(const std::uint8_t* data, std::size_t size, unsigned lengthSize,
                         PictureSize& out);

} // namespace flv
