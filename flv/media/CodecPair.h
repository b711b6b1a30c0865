// What both transcoders hold: a decoder and an encoder found and allocated
// together, the frame between them and the packet the encoder hands out.
#pragma once

#include "flv/jobs/FlvJob.h"

#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace flv::media {

class CodecPair
{
public:
    using PacketSink = std::function<JobResult(AVPacket*)>;
    using FrameSink = std::function<JobResult(AVFrame*)>;

    CodecPair() = default;
    ~CodecPair();
    CodecPair(const CodecPair&) = delete;
    CodecPair& operator=(const CodecPair&) = delete;

    // Finds both codecs and allocates their contexts, for the caller to set up.
    JobResult Allocate(AVCodecID decoder, AVCodecID encoder);
    // The same with the encoder named (libx264 among the H.264 encoders).
    JobResult Allocate(AVCodecID decoder, const char* encoderName);
    JobResult OpenDecoder();
    JobResult OpenEncoder();

    // One packet of the source to the decoder.
    JobResult Send(AVPacket* packet);
    // Every packet the encoder has ready, to sink.
    JobResult Drain(const PacketSink& sink);
    // Every frame the decoder has ready, to onFrame; each is let go after.
    JobResult ReceiveFrames(const FrameSink& onFrame);
    // One frame to the encoder (let go after), then what it has ready to sink.
    JobResult Encode(AVFrame* frame, const PacketSink& sink);

    AVCodecContext* decoder() const { return m_decoder; }
    AVCodecContext* encoder() const { return m_encoder; }
    AVFrame* frame() const { return m_frame; }

private:
    JobResult Allocate(const AVCodec* decoder, const AVCodec* encoder);

    AVCodecContext* m_decoder = nullptr;
    AVCodecContext* m_encoder = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
};

} // namespace flv::media
