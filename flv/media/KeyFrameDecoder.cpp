#include "KeyFrameDecoder.h"

#include "AvError.h"
#include "MediaCodecs.h"
#include "VideoProbe.h"

#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

namespace flv::media {

KeyFrameDecoder::~KeyFrameDecoder()
{
    sws_freeContext(m_scaler);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    avcodec_free_context(&m_decoder);
}

JobResult KeyFrameDecoder::Open(const VideoKeyFrames& keys)
{
    const AVCodecID id = VideoCodecOf(keys.codec);
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
    if (!codec)
        return JobFailure(JobStatus::UnsupportedFormat,
                          "no decoder for " + keys.codec.Name() + " video");
    m_decoder = avcodec_alloc_context3(codec);
    m_frame = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (!m_decoder || !m_frame || !m_packet)
        return AvFailure("cannot start the decoder", AVERROR(ENOMEM));
    // The sequence header, or VP6's cropping byte: the decoder's set-up data.
    if (!SetExtradata(m_decoder, keys.config))
        return AvFailure("cannot start the decoder", AVERROR(ENOMEM));
    // One picture at a time: a thread a frame would only delay it.
    m_decoder->thread_count = 1;
    int e = avcodec_open2(m_decoder, codec, nullptr);
    if (e < 0)
        return AvFailure("cannot start the " + keys.codec.Name() + " decoder", e);
    return {};
}

JobResult KeyFrameDecoder::Decode(const std::vector<std::uint8_t>& payload, const KeyFrame& key)
{
    avcodec_flush_buffers(m_decoder);
    av_frame_unref(m_frame);
    m_padded.assign(payload.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(m_padded.data(), payload.data(), payload.size());
    av_packet_unref(m_packet);
    m_packet->data = m_padded.data();
    m_packet->size = static_cast<int>(payload.size());
    m_packet->dts = key.dts;
    m_packet->pts = key.pts();
    m_packet->flags |= AV_PKT_FLAG_KEY;
    int e = avcodec_send_packet(m_decoder, m_packet);
    m_packet->data = nullptr;
    m_packet->size = 0;
    if (e < 0)
        return AvFailure("the key frame at " + SecondsText(key.dts) + " does not decode", e);
    e = avcodec_receive_frame(m_decoder, m_frame);
    if (e == AVERROR(EAGAIN)) {
        // Decoders that hold pictures back for reordering give it out
        // once told that nothing follows.
        avcodec_send_packet(m_decoder, nullptr);
        e = avcodec_receive_frame(m_decoder, m_frame);
    }
    if (e < 0 || m_frame->width <= 0 || m_frame->height <= 0)
        return AvFailure("the key frame at " + SecondsText(key.dts) + " does not decode",
                         e < 0 ? e : AVERROR_INVALIDDATA);
    return {};
}

JobResult KeyFrameDecoder::Scale(int box, Picture& picture)
{
    int w = 0, h = 0;
    FitInto(m_frame->width, m_frame->height, m_frame->sample_aspect_ratio.num,
            m_frame->sample_aspect_ratio.den, box, w, h);
    return ScaleTo(w, h, picture);
}

JobResult KeyFrameDecoder::ScaleTo(int width, int height, Picture& picture)
{
    m_scaler = sws_getCachedContext(
        m_scaler, m_frame->width, m_frame->height, static_cast<AVPixelFormat>(m_frame->format),
        width, height, AV_PIX_FMT_RGB24, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!m_scaler)
        return AvFailure("cannot scale the picture", AVERROR(EINVAL));
    picture = Picture(width, height);
    std::uint8_t* dst[4] = {picture.rgb.data(), nullptr, nullptr, nullptr};
    int dstStride[4] = {width * 3, 0, 0, 0};
    int e =
        sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, m_frame->height, dst, dstStride);
    if (e <= 0)
        return AvFailure("cannot scale the picture", e < 0 ? e : AVERROR(EINVAL));
    return {};
}

} // namespace flv::media
