#include "CodecPair.h"

#include "AvError.h"

#include <string>

namespace flv::media {

CodecPair::~CodecPair()
{
    avcodec_free_context(&m_decoder);
    avcodec_free_context(&m_encoder);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

namespace {

JobResult Missing(const std::string& name, const char* what)
{
    return JobFailure(JobStatus::MediaFailed, "no " + name + " " + what + " in this FFmpeg");
}

} // namespace

JobResult CodecPair::Allocate(AVCodecID decoderId, AVCodecID encoderId)
{
    const AVCodec* decoder = avcodec_find_decoder(decoderId);
    const AVCodec* encoder = avcodec_find_encoder(encoderId);
    if (!decoder)
        return Missing(avcodec_get_name(decoderId), "decoder");
    if (!encoder)
        return Missing(avcodec_get_name(encoderId), "encoder");
    return Allocate(decoder, encoder);
}

JobResult CodecPair::Allocate(AVCodecID decoderId, const char* encoderName)
{
    const AVCodec* decoder = avcodec_find_decoder(decoderId);
    const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
    if (!decoder)
        return Missing(avcodec_get_name(decoderId), "decoder");
    if (!encoder)
        return Missing(encoderName, "encoder");
    return Allocate(decoder, encoder);
}

JobResult CodecPair::Allocate(const AVCodec* decoder, const AVCodec* encoder)
{
    m_decoder = avcodec_alloc_context3(decoder);
    m_encoder = avcodec_alloc_context3(encoder);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_decoder || !m_encoder || !m_frame || !m_packet)
        return AvFailure("out of memory", AVERROR(ENOMEM));
    return {};
}

JobResult CodecPair::OpenDecoder()
{
    int e = avcodec_open2(m_decoder, m_decoder->codec, nullptr);
    if (e < 0)
        return AvFailure(std::string("cannot decode ") + m_decoder->codec->name, e);
    return {};
}

JobResult CodecPair::OpenEncoder()
{
    int e = avcodec_open2(m_encoder, m_encoder->codec, nullptr);
    if (e < 0)
        return AvFailure(std::string("cannot encode ") + m_encoder->codec->name, e);
    return {};
}

JobResult CodecPair::Send(AVPacket* packet)
{
    int e = avcodec_send_packet(m_decoder, packet);
    // A damaged packet costs its own output, not the whole copy.
    if (e < 0 && e != AVERROR_INVALIDDATA)
        return AvFailure("decoding failed", e);
    return {};
}

JobResult CodecPair::ReceiveFrames(const FrameSink& onFrame)
{
    while (true) {
        int e = avcodec_receive_frame(m_decoder, m_frame);
        if (e == AVERROR(EAGAIN) || e == AVERROR_EOF)
            return {};
        if (e < 0)
            return AvFailure("decoding failed", e);
        JobResult r = onFrame(m_frame);
        av_frame_unref(m_frame);
        if (!r.ok())
            return r;
    }
}

JobResult CodecPair::Encode(AVFrame* frame, const PacketSink& sink)
{
    int e = avcodec_send_frame(m_encoder, frame); // null: the end, what is held comes out
    if (frame)
        av_frame_unref(frame);
    if (e < 0)
        return AvFailure("encoding failed", e);
    return Drain(sink);
}

JobResult CodecPair::Drain(const PacketSink& sink)
{
    while (true) {
        int e = avcodec_receive_packet(m_encoder, m_packet);
        if (e == AVERROR(EAGAIN) || e == AVERROR_EOF)
            return {};
        if (e < 0)
            return AvFailure("encoding failed", e);
        JobResult r = sink(m_packet);
        av_packet_unref(m_packet);
        if (!r.ok())
            return r;
    }
}

} // namespace flv::media
