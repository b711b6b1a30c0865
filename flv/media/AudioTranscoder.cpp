#include "AudioTranscoder.h"

#include "AvError.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <vector>

namespace flv::media {

AudioTranscoder::~AudioTranscoder()
{
    swr_free(&m_resampler);
    if (m_fifo)
        av_audio_fifo_free(m_fifo);
}

JobResult AudioTranscoder::Open(AVCodecID decoderId, int sampleRate, int channels,
                                AVCodecID encoderId)
{
    JobResult r = m_codecs.Allocate(decoderId, encoderId);
    if (!r.ok())
        return r;
    m_decoder = m_codecs.decoder();
    m_encoder = m_codecs.encoder();
    m_decoder->sample_rate = sampleRate;
    av_channel_layout_default(&m_decoder->ch_layout, channels);
    r = m_codecs.OpenDecoder();
    if (!r.ok())
        return r;

    // The decoder may fix the layout itself (Nellymoser is always mono).
    m_encoder->sample_rate = m_decoder->sample_rate;
    av_channel_layout_copy(&m_encoder->ch_layout, &m_decoder->ch_layout);
    m_encoder->sample_fmt = AV_SAMPLE_FMT_S16;
    m_encoder->time_base = AVRational{1, m_encoder->sample_rate};
    r = m_codecs.OpenEncoder();
    if (!r.ok())
        return r;
    m_chunk = m_encoder->frame_size > 0 ? m_encoder->frame_size : 4096;

    m_fifo = av_audio_fifo_alloc(m_encoder->sample_fmt, m_encoder->ch_layout.nb_channels, m_chunk);
    if (!m_fifo)
        return AvFailure("out of memory", AVERROR(ENOMEM));
    m_clock = std::make_unique<AudioClock>(m_encoder->sample_rate);
    return {};
}

// Encoded a chunk at a time as it is queued: a jump in the times is written
// as it is filled, so the buffer holds at most a chunk of it whatever the
// times say (a tag stamped 24.8 days ahead held 2 GB of silence).
JobResult AudioTranscoder::QueueSilence(std::int64_t samples, const PacketSink& sink)
{
    const int channels = m_encoder->ch_layout.nb_channels;
    std::vector<std::int16_t> zeros(static_cast<std::size_t>(m_chunk) * channels, 0);
    while (samples > 0) {
        int n = samples < m_chunk ? static_cast<int>(samples) : m_chunk;
        void* planes[1] = {zeros.data()};
        if (av_audio_fifo_write(m_fifo, planes, n) < n)
            return AvFailure("out of memory", AVERROR(ENOMEM));
        samples -= n;
        m_queued += n;
        JobResult r = Encode(false, sink);
        if (!r.ok())
            return r;
    }
    return {};
}

JobResult AudioTranscoder::Queue(AVFrame* frame, std::int64_t tagMs, const PacketSink& sink)
{
    if (!m_resampler) {
        int e = swr_alloc_set_opts2(&m_resampler, &m_encoder->ch_layout, m_encoder->sample_fmt,
                                    m_encoder->sample_rate, &frame->ch_layout,
                                    static_cast<AVSampleFormat>(frame->format), frame->sample_rate,
                                    0, nullptr);
        if (e < 0 || (e = swr_init(m_resampler)) < 0)
            return AvFailure("cannot convert the decoded samples", e);
    }
    std::int64_t at = m_clock->Stamp(tagMs, frame->nb_samples);
    if (m_start < 0) {
        m_start = at;
    } else if (at - m_start > m_queued) {
        JobResult r = QueueSilence(at - m_start - m_queued, sink);
        if (!r.ok())
            return r;
    }
    const int channels = m_encoder->ch_layout.nb_channels;
    int room = swr_get_out_samples(m_resampler, frame->nb_samples);
    std::vector<std::int16_t> converted(static_cast<std::size_t>(room) * channels);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(converted.data())};
    int n = swr_convert(m_resampler, out, room,
                        const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    if (n < 0)
        return AvFailure("cannot convert the decoded samples", n);
    void* planes[1] = {converted.data()};
    if (av_audio_fifo_write(m_fifo, planes, n) < n)
        return AvFailure("out of memory", AVERROR(ENOMEM));
    m_queued += n;
    return {};
}

JobResult AudioTranscoder::Encode(bool final, const PacketSink& sink)
{
    while (av_audio_fifo_size(m_fifo) >= m_chunk || (final && av_audio_fifo_size(m_fifo) > 0)) {
        int n = std::min(av_audio_fifo_size(m_fifo), m_chunk);
        AVFrame* frame = av_frame_alloc();
        if (!frame)
            return AvFailure("out of memory", AVERROR(ENOMEM));
        frame->nb_samples = n;
        frame->format = m_encoder->sample_fmt;
        frame->sample_rate = m_encoder->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &m_encoder->ch_layout);
        int e = av_frame_get_buffer(frame, 0);
        if (e >= 0)
            e = av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(frame->data), n) < n
                    ? AVERROR(EIO)
                    : 0;
        frame->pts = (m_start < 0 ? 0 : m_start) + m_encoded;
        m_encoded += n;
        if (e >= 0)
            e = avcodec_send_frame(m_encoder, frame);
        av_frame_free(&frame);
        if (e < 0)
            return AvFailure("encoding failed", e);
        JobResult r = m_codecs.Drain(sink);
        if (!r.ok())
            return r;
    }
    return {};
}

JobResult AudioTranscoder::Receive(std::int64_t tagMs, const PacketSink& sink)
{
    AVFrame* frame = m_codecs.frame();
    while (true) {
        int e = avcodec_receive_frame(m_decoder, frame);
        if (e == AVERROR(EAGAIN) || e == AVERROR_EOF)
            return Encode(false, sink);
        if (e < 0)
            return AvFailure("decoding failed", e);
        JobResult r = Queue(frame, tagMs, sink);
        av_frame_unref(frame);
        if (!r.ok())
            return r;
        tagMs = -1; // later frames of the packet follow on
    }
}

JobResult AudioTranscoder::Feed(AVPacket* packet, std::int64_t tagMs, const PacketSink& sink)
{
    JobResult r = m_codecs.Send(packet);
    if (!r.ok())
        return r;
    return Receive(tagMs, sink);
}

JobResult AudioTranscoder::Flush(const PacketSink& sink)
{
    avcodec_send_packet(m_decoder, nullptr);
    JobResult r = Receive(-1, sink);
    if (!r.ok())
        return r;
    r = Encode(true, sink);
    if (!r.ok())
        return r;
    int e = avcodec_send_frame(m_encoder, nullptr);
    if (e < 0)
        return AvFailure("encoding failed", e);
    return m_codecs.Drain(sink);
}

} // namespace flv::media
