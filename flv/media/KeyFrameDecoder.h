// One key frame at a time decoded by libavcodec and scaled by libswscale:
// each picture stands alone, so the decoder is reset before each and
// drained after it, and no frame before it is ever read.
#pragma once

#include "Picture.h"
#include "VideoKeyFrames.h"

#include "flv/jobs/FlvJob.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

struct SwsContext;

namespace flv::media {

class KeyFrameDecoder
{
public:
    KeyFrameDecoder() = default;
    ~KeyFrameDecoder();
    KeyFrameDecoder(const KeyFrameDecoder&) = delete;
    KeyFrameDecoder& operator=(const KeyFrameDecoder&) = delete;

    JobResult Open(const VideoKeyFrames& keys);
    // Decodes one key frame's payload; the frame is then frame().
    JobResult Decode(const std::vector<std::uint8_t>& payload, const KeyFrame& key);
    const AVFrame* frame() const { return m_frame; }
    // The decoded frame fitted into box x box (its own shape, sample aspect
    // applied, never enlarged).
    JobResult Scale(int box, Picture& picture);
    // The decoded frame scaled to exactly width x height.
    JobResult ScaleTo(int width, int height, Picture& picture);

private:
    AVCodecContext* m_decoder = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    SwsContext* m_scaler = nullptr;
    std::vector<std::uint8_t> m_padded;
};

} // namespace flv::media
