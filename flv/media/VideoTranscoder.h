// Video that no container but FLV carries (Screen video 2), decoded by
// libavcodec and encoded again without loss as a codec Matroska takes
// (Screen video: the same zlib-compressed blocks of 24-bit colour).
#pragma once

#include "flv/FlvJob.h"

#include <cstdint>
#include <functional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace flv::media {

class VideoTranscoder
{
public:
    // Encoded packets, timestamps in milliseconds.
    using PacketSink = std::function<JobResult(AVPacket*)>;

    VideoTranscoder() = default;
    ~VideoTranscoder();
    VideoTranscoder(const VideoTranscoder&) = delete;
    VideoTranscoder& operator=(const VideoTranscoder&) = delete;

    JobResult Open(AVCodecID decoder, const std::vector<std::uint8_t>& extradata, AVCodecID encoder,
                   int width, int height, AVPixelFormat format);
    const AVCodecContext* encoder() const { return m_encoder; }

    // One packet of the source, timestamps in milliseconds.
    JobResult Feed(AVPacket* packet, const PacketSink& sink);
    JobResult Flush(const PacketSink& sink);

private:
    JobResult Receive(const PacketSink& sink);
    JobResult Drain(const PacketSink& sink);

    AVCodecContext* m_decoder = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
};

} // namespace flv::media
