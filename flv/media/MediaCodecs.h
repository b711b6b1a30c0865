// The FLV codecs as libavcodec names them, and what each container takes:
// MP4 only the codecs phones and browsers play from it, Matroska nearly
// everything. What no container takes is decoded: ADPCM and Nellymoser to
// FLAC (or PCM), Screen video 2 to Screen video, both losslessly.
#pragma once

#include "flv/container/FlvMediaReader.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/codec_id.h>
}

namespace flv::media {

enum class Container
{
    Mp4,
    M4a,
    Matroska,
    Wav,
    Flac,
};

// The libavformat muxer of a container.
const char* MuxerName(Container container);

// A SoundFormat's codec; AV_CODEC_ID_NONE when there is none. Linear PCM
// (0 and 3) is little-endian, 8-bit samples unsigned.
AVCodecID AudioCodecOf(std::uint8_t audioHeader);
// A video codec's; AV_CODEC_ID_NONE when unknown.
AVCodecID VideoCodecOf(const VideoCodecKey& key);

// Whether the container carries the codec's packets as they are.
bool CarriesAudio(Container container, AVCodecID codec);
bool CarriesVideo(Container container, AVCodecID codec);

// The codec a stream is decoded and encoded again to when no container
// takes it as it is; AV_CODEC_ID_NONE when it is copied.
AVCodecID LosslessReplacement(AVCodecID codec);

} // namespace flv::media
