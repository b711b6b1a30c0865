// What a remux will do with each of an FLV file's streams, found by a
// first walk that reads only what the containers need before the first
// packet: the audio's format and first packet, the video's codec, sequence
// header and picture size. The walk ends as soon as both are known.
#pragma once

#include "MediaCodecs.h"

#include "flv/container/FlvAudioStretch.h"
#include "flv/container/FlvMediaReader.h"
#include "flv/jobs/FlvJob.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace flv {
class FlvByteSource;
}

namespace flv::media {

enum class StreamMode
{
    Absent,
    Copy,
    Transcode, // decoded and encoded again without loss
    Dropped,   // no container takes it, nor a lossless replacement
};

struct AudioPlanned
{
    StreamMode mode = StreamMode::Absent;
    FlvAudioStretch stretch; // its format
    std::vector<std::uint8_t> firstPayload;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int sampleRate = 0;
    int channels = 0;
};

struct VideoPlanned
{
    StreamMode mode = StreamMode::Absent;
    VideoCodecKey key;
    std::vector<std::uint8_t> config;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0;
    int height = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
};

struct RemuxPlan
{
    AudioPlanned audio;
    VideoPlanned video;
    std::vector<std::string> notes; // streams left out and why
};

// The first walk; source must be at its start. Streams that no container
// can take are marked Dropped with a note.
// asIs: the file's own times instead of the mended timeline's.
JobResult SurveyStreams(FlvByteSource& source, RemuxPlan& plan, bool asIs = false);

// Whether the container takes the streams (copied or replaced); the
// message names the stream that does not fit.
JobResult CheckContainer(const RemuxPlan& plan, Container container);

} // namespace flv::media
