#include "ExactStartEncoder.h"

#include "AvError.h"
#include "VideoProbe.h"

#include "flv/bitstream/FlvCodecs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/video_enc_params.h>
}

namespace flv::media {

namespace {

constexpr int kNoMoreKeyFrames = 1 << 20; // the copied part brings its own

// The x264 profile that keeps the new pictures to the tools the source's
// profile allows; nothing for the High profiles, which x264 picks itself.
const char* X264Profile(const std::vector<std::uint8_t>& config)
{
    const unsigned profile = config.size() > 1 ? config[1] : 100;
    if (profile == 66)
        return "baseline";
    if (profile == 77 || profile == 88)
        return "main";
    return nullptr;
}

// The quantizer a decoded picture was coded with: the mean of its blocks'
// (H.264: QP 0-51; H.263: twice the quantizer, as libavcodec states it);
// negative when the decoder did not say.
double PictureQuantizer(const AVFrame& frame)
{
    const AVFrameSideData* side = av_frame_get_side_data(&frame, AV_FRAME_DATA_VIDEO_ENC_PARAMS);
    if (!side)
        return -1;
    auto* params = reinterpret_cast<AVVideoEncParams*>(side->data);
    if (params->nb_blocks == 0)
        return params->qp;
    double sum = 0;
    for (unsigned k = 0; k < params->nb_blocks; ++k)
        sum += av_video_enc_params_block(params, k)->delta_qp;
    return params->qp + sum / params->nb_blocks;
}

} // namespace

ExactStartEncoder::~ExactStartEncoder()
{
    av_packet_free(&m_packet);
}

JobResult ExactStartEncoder::Begin(const ReencodeRequest& request)
{
    m_request = request;
    const bool avc = request.codecId == kCodecAvc;
    JobResult r = avc ? m_codecs.Allocate(AV_CODEC_ID_H264, "libx264")
                      : m_codecs.Allocate(AV_CODEC_ID_FLV1, AV_CODEC_ID_FLV1);
    if (!r.ok())
        return r;
    AVCodecContext* dec = m_codecs.decoder();
    if (!SetExtradata(dec, request.config))
        return AvFailure("out of memory", AVERROR(ENOMEM));
    dec->pkt_timebase = AVRational{1, 1000};
    // The source's quantizers, which the new pictures take.
    dec->export_side_data |= AV_CODEC_EXPORT_DATA_VIDEO_ENC_PARAMS;
    if (!(m_packet = av_packet_alloc()))
        return AvFailure("out of memory", AVERROR(ENOMEM));
    return m_codecs.OpenDecoder();
}

JobResult ExactStartEncoder::Picture(const std::uint8_t* data, std::size_t size, std::int64_t dtsMs,
                                     std::int64_t ptsMs, bool key)
{
    av_packet_unref(m_packet);
    if (size == 0)
        return {};
    if (int e = av_new_packet(m_packet, static_cast<int>(size)); e < 0)
        return AvFailure("out of memory", e);
    std::memcpy(m_packet->data, data, size);
    m_packet->dts = dtsMs;
    m_packet->pts = ptsMs;
    if (key)
        m_packet->flags |= AV_PKT_FLAG_KEY;
    JobResult r = m_codecs.Send(m_packet);
    av_packet_unref(m_packet);
    return r.ok() ? Receive() : r;
}

JobResult ExactStartEncoder::OpenEncoder(const AVFrame& frame)
{
    AVCodecContext* enc = m_codecs.encoder();
    enc->width = frame.width;
    enc->height = frame.height;
    enc->pix_fmt = static_cast<AVPixelFormat>(frame.format);
    enc->sample_aspect_ratio = frame.sample_aspect_ratio;
    enc->time_base = AVRational{1, 1000};
    if (m_request.pictureRate > 0)
        enc->framerate = av_d2q(m_request.pictureRate, 100000);
    enc->gop_size = kNoMoreKeyFrames;
    enc->max_b_frames = 0; // presentation order is decoding order
    // The quality of the source's pictures between the two key frames: the
    // inter pictures' quantizer (the encoders give key frames their own
    // lower one), else the key frame's raised as encoders do; without
    // either, the source's bit rate.
    const bool avc = m_request.codecId == kCodecAvc;
    double quantizer = -1;
    if (m_interQuantizers.count > 0)
        quantizer = m_interQuantizers.sum / m_interQuantizers.count;
    else if (m_keyQuantizers.count > 0)
        quantizer = m_keyQuantizers.sum / m_keyQuantizers.count + (avc ? 3 : 2);
    if (quantizer < 0 && m_request.bitRate > 0)
        enc->bit_rate = std::llround(m_request.bitRate);
    if (avc) {
        // The parameter sets go into the cut's configuration, beside the
        // source's, under an id of their own.
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(enc->priv_data, "preset", "fast", 0);
        const std::string params = "sps-id=" + std::to_string(m_request.parameterSetId);
        av_opt_set(enc->priv_data, "x264-params", params.c_str(), 0);
        if (const char* profile = X264Profile(m_request.config))
            av_opt_set(enc->priv_data, "profile", profile, 0);
        if (quantizer >= 0)
            av_opt_set_int(enc->priv_data, "qp", std::clamp(std::lround(quantizer), 0L, 51L), 0);
        else if (m_request.bitRate <= 0)
            av_opt_set(enc->priv_data, "crf", "18", 0);
    } else if (quantizer >= 0 || m_request.bitRate <= 0) {
        enc->flags |= AV_CODEC_FLAG_QSCALE;
        const long q = quantizer >= 0 ? std::clamp(std::lround(quantizer / 2), 1L, 31L) : 3;
        enc->global_quality = static_cast<int>(FF_QP2LAMBDA * q);
    }
    JobResult r = m_codecs.OpenEncoder();
    if (r.ok())
        m_encoderOpen = true;
    return r;
}

JobResult ExactStartEncoder::Receive()
{
    return m_codecs.ReceiveFrames([this](AVFrame* frame) {
        const double q = PictureQuantizer(*frame);
        if (q >= 0) {
            Quantizers& seen = frame->key_frame ? m_keyQuantizers : m_interQuantizers;
            seen.sum += q;
            ++seen.count;
        }
        const std::int64_t t = frame->best_effort_timestamp;
        if (t == AV_NOPTS_VALUE || t < m_request.shownMs || t >= m_request.endMs)
            return JobResult{};
        if (!m_encoderOpen) {
            if (JobResult r = OpenEncoder(*frame); !r.ok())
                return r;
        }
        // The picture shown at the start stands there, as a key frame.
        const bool first = m_framesSent++ == 0;
        frame->pts = first ? m_request.startMs : t;
        frame->pict_type = first ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        frame->quality = m_codecs.encoder()->global_quality; // the fixed quantizer, if one
        return m_codecs.Encode(frame, [this](AVPacket* p) { return Keep(p); });
    });
}

JobResult ExactStartEncoder::Keep(const AVPacket* packet)
{
    ReencodedPicture picture;
    picture.ms = packet->pts;
    picture.key = (packet->flags & AV_PKT_FLAG_KEY) != 0;
    picture.data.assign(packet->data, packet->data + packet->size);
    m_out.pictures.push_back(std::move(picture));
    return {};
}

JobResult ExactStartEncoder::Finish(Reencoded& out)
{
    avcodec_send_packet(m_codecs.decoder(), nullptr);
    JobResult r = Receive();
    if (r.ok() && m_encoderOpen) {
        r = m_codecs.Encode(nullptr, [this](AVPacket* p) { return Keep(p); });
    }
    if (!r.ok())
        return r;
    const AVCodecContext* enc = m_codecs.encoder();
    if (m_encoderOpen && enc->extradata)
        m_out.config.assign(enc->extradata, enc->extradata + enc->extradata_size);
    out = std::move(m_out);
    return {};
}

} // namespace flv::media
