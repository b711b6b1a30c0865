#include "VideoTranscoder.h"

#include "AvError.h"

#include <cstring>

namespace flv::media {

VideoTranscoder::~VideoTranscoder()
{
    avcodec_free_context(&m_decoder);
    avcodec_free_context(&m_encoder);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

JobResult VideoTranscoder::Open(AVCodecID decoderId, const std::vector<std::uint8_t>& extradata,
                                AVCodecID encoderId, int width, int height, AVPixelFormat format)
{
    const AVCodec* decoder = avcodec_find_decoder(decoderId);
    const AVCodec* encoder = avcodec_find_encoder(encoderId);
    if (!decoder || !encoder)
        return JobFailure(JobStatus::MediaFailed,
                          std::string("no ") + avcodec_get_name(decoder ? encoderId : decoderId) +
                              (decoder ? " encoder" : " decoder"));
    m_decoder = avcodec_alloc_context3(decoder);
    m_encoder = avcodec_alloc_context3(encoder);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_decoder || !m_encoder || !m_frame || !m_packet)
        return AvFailure("out of memory", AVERROR(ENOMEM));
    if (!extradata.empty()) {
        m_decoder->extradata =
            static_cast<std::uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!m_decoder->extradata)
            return AvFailure("out of memory", AVERROR(ENOMEM));
        std::memcpy(m_decoder->extradata, extradata.data(), extradata.size());
        m_decoder->extradata_size = static_cast<int>(extradata.size());
    }
    m_decoder->pkt_timebase = AVRational{1, 1000};
    int e = avcodec_open2(m_decoder, decoder, nullptr);
    if (e < 0)
        return AvFailure(std::string("cannot decode ") + decoder->name, e);
    m_encoder->width = width;
    m_encoder->height = height;
    m_encoder->pix_fmt = format;
    m_encoder->time_base = AVRational{1, 1000};
    e = avcodec_open2(m_encoder, encoder, nullptr);
    if (e < 0)
        return AvFailure(std::string("cannot encode ") + encoder->name, e);
    return {};
}

JobResult VideoTranscoder::Drain(const PacketSink& sink)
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

JobResult VideoTranscoder::Receive(const PacketSink& sink)
{
    while (true) {
        int e = avcodec_receive_frame(m_decoder, m_frame);
        if (e == AVERROR(EAGAIN) || e == AVERROR_EOF)
            return {};
        if (e < 0)
            return AvFailure("decoding failed", e);
        if (m_frame->width != m_encoder->width || m_frame->height != m_encoder->height ||
            m_frame->format != m_encoder->pix_fmt) {
            av_frame_unref(m_frame);
            return JobFailure(JobStatus::BadStream, "the picture size changes inside the video");
        }
        m_frame->pts = m_frame->best_effort_timestamp;
        m_frame->pict_type = AV_PICTURE_TYPE_NONE;
        e = avcodec_send_frame(m_encoder, m_frame);
        av_frame_unref(m_frame);
        if (e < 0)
            return AvFailure("encoding failed", e);
        JobResult r = Drain(sink);
        if (!r.ok())
            return r;
    }
}

JobResult VideoTranscoder::Feed(AVPacket* packet, const PacketSink& sink)
{
    int e = avcodec_send_packet(m_decoder, packet);
    if (e < 0 && e != AVERROR_INVALIDDATA)
        return AvFailure("decoding failed", e);
    return Receive(sink);
}

JobResult VideoTranscoder::Flush(const PacketSink& sink)
{
    avcodec_send_packet(m_decoder, nullptr);
    JobResult r = Receive(sink);
    if (!r.ok())
        return r;
    avcodec_send_frame(m_encoder, nullptr);
    return Drain(sink);
}

} // namespace flv::media
