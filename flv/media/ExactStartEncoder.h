// The pictures an exact cut encodes anew: decoded by libavcodec from the
// key frame before the start, the ones shown from the start on encoded by
// libx264 (H.264, its parameter sets under the id the cut gives them) or
// FFmpeg's Sorenson H.263 encoder, at the source's size and with the
// quantizer of the pictures they replace (their bit rate when the decoder
// does not say it).
#pragma once

#include "CodecPair.h"

#include "flv/jobs/FlvReencode.h"

namespace flv::media {

class ExactStartEncoder final : public PictureReencoder
{
public:
    ExactStartEncoder() = default;
    ~ExactStartEncoder() override;
    ExactStartEncoder(const ExactStartEncoder&) = delete;
    ExactStartEncoder& operator=(const ExactStartEncoder&) = delete;

    JobResult Begin(const ReencodeRequest& request) override;
    JobResult Picture(const std::uint8_t* data, std::size_t size, std::int64_t dtsMs,
                      std::int64_t ptsMs, bool key) override;
    JobResult Finish(Reencoded& out) override;

private:
    // The decoded pictures that are wanted, to the encoder.
    JobResult Receive();
    JobResult OpenEncoder(const AVFrame& frame);
    // One encoded picture, kept for the cut.
    JobResult Keep(const AVPacket* packet);

    ReencodeRequest m_request;
    CodecPair m_codecs;
    AVPacket* m_packet = nullptr;
    struct Quantizers
    {
        double sum = 0;
        std::size_t count = 0;
    };
    Quantizers m_keyQuantizers, m_interQuantizers;
    bool m_encoderOpen = false;
    std::size_t m_framesSent = 0;
    Reencoded m_out;
};

} // namespace flv::media
