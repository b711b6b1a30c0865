// Video that no container but FLV carries (Screen video 2), decoded by
// libavcodec and encoded again without loss as a codec Matroska takes
// (Screen video: the same zlib-compressed blocks of 24-bit colour).
#pragma once

#include "CodecPair.h"

#include "flv/jobs/FlvJob.h"

#include <cstdint>
#include <vector>

namespace flv::media {

class VideoTranscoder
{
public:
    // Encoded packets, timestamps in milliseconds.
    using PacketSink = CodecPair::PacketSink;

    JobResult Open(AVCodecID decoder, const std::vector<std::uint8_t>& extradata, AVCodecID encoder,
                   int width, int height, AVPixelFormat format);
    const AVCodecContext* encoder() const { return m_codecs.encoder(); }

    // One packet of the source, timestamps in milliseconds.
    JobResult Feed(AVPacket* packet, const PacketSink& sink);
    JobResult Flush(const PacketSink& sink);

private:
    JobResult Receive(const PacketSink& sink);

    CodecPair m_codecs;
};

} // namespace flv::media
