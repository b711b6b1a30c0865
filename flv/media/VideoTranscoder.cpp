#include "VideoTranscoder.h"

#include "AvError.h"
#include "VideoProbe.h"

namespace flv::media {

JobResult VideoTranscoder::Open(AVCodecID decoderId, const std::vector<std::uint8_t>& extradata,
                                AVCodecID encoderId, int width, int height, AVPixelFormat format)
{
    JobResult r = m_codecs.Allocate(decoderId, encoderId);
    if (!r.ok())
        return r;
    AVCodecContext* dec = m_codecs.decoder();
    if (!SetExtradata(dec, extradata))
        return AvFailure("out of memory", AVERROR(ENOMEM));
    dec->pkt_timebase = AVRational{1, 1000};
    r = m_codecs.OpenDecoder();
    if (!r.ok())
        return r;
    AVCodecContext* enc = m_codecs.encoder();
    enc->width = width;
    enc->height = height;
    enc->pix_fmt = format;
    enc->time_base = AVRational{1, 1000};
    return m_codecs.OpenEncoder();
}

JobResult VideoTranscoder::Receive(const PacketSink& sink)
{
    const AVCodecContext* enc = m_codecs.encoder();
    return m_codecs.ReceiveFrames([&](AVFrame* frame) {
        if (frame->width != enc->width || frame->height != enc->height ||
            frame->format != enc->pix_fmt)
            return JobFailure(JobStatus::BadStream, "the picture size changes inside the video");
        frame->pts = frame->best_effort_timestamp;
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        return m_codecs.Encode(frame, sink);
    });
}

JobResult VideoTranscoder::Feed(AVPacket* packet, const PacketSink& sink)
{
    JobResult r = m_codecs.Send(packet);
    if (!r.ok())
        return r;
    return Receive(sink);
}

JobResult VideoTranscoder::Flush(const PacketSink& sink)
{
    avcodec_send_packet(m_codecs.decoder(), nullptr);
    JobResult r = Receive(sink);
    if (!r.ok())
        return r;
    avcodec_send_frame(m_codecs.encoder(), nullptr);
    return m_codecs.Drain(sink);
}

} // namespace flv::media
