#include "AudioCopier.h"

#include "AvError.h"
#include "MediaCodecs.h"
#include "VideoProbe.h"

#include "flv/audio/AdtsHeader.h"
#include "flv/audio/SpeexPackets.h"
#include "flv/bitstream/FlvCodecs.h"
#include "flv/bitstream/Mp3FrameHeader.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cstring>

namespace flv::media {

namespace {

constexpr int kAacFrame = 1024;

} // namespace

JobResult AudioCopier::Setup(const FlvAudioStretch& stretch,
                             const std::vector<std::uint8_t>& firstPayload, AVCodecParameters* par)
{
    const std::uint8_t header = stretch.header();
    m_codec = AudioCodecOf(header);
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    par->codec_id = m_codec;
    int rate = SampleRateOf(header);
    int channels = (header & 1) + 1;
    int clockRate = rate;
    switch (m_codec) {
    case AV_CODEC_ID_AAC: {
        AacConfig config;
        const auto& asc = stretch.aacConfig();
        clockRate = AacCoreRate(asc.data(), asc.size());
        if (!ParseAudioSpecificConfig(asc.data(), asc.size(), config) || clockRate <= 0)
            return JobFailure(JobStatus::BadStream, "the AAC sequence header is invalid");
        rate = config.sampleRate;
        if (config.channels > 0)
            channels = config.channels;
        if (!SetExtradata(par, asc))
            return AvFailure("out of memory", AVERROR(ENOMEM));
        par->frame_size = kAacFrame;
        break;
    }
    case AV_CODEC_ID_MP3: {
        m_mp3 = std::make_unique<Mp3Framer>();
        Mp3Framer probe;
        Mp3Frame first;
        auto take = [&first](const Mp3Frame& f) {
            if (first.size == 0)
                first = f;
            return JobResult{};
        };
        if (!m_mp3->ok() || !probe.ok())
            return AvFailure("no MP3 parser", AVERROR(ENOSYS));
        probe.Feed(firstPayload.data(), firstPayload.size(), 0, take);
        if (first.size == 0)
            probe.Flush(take);
        if (first.sampleRate <= 0)
            return JobFailure(JobStatus::BadStream, "the MP3 audio holds no frame");
        rate = clockRate = first.sampleRate;
        channels = first.channels;
        par->frame_size = first.samples;
        break;
    }
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_ALAW:
    case AV_CODEC_ID_PCM_MULAW:
        par->bits_per_coded_sample = m_codec == AV_CODEC_ID_PCM_S16LE ? 16 : 8;
        m_blockAlign = channels * par->bits_per_coded_sample / 8;
        par->block_align = m_blockAlign;
        break;
    case AV_CODEC_ID_SPEEX:
        // Packets are cut to one frame each (SplitSpeexFrames).
        rate = clockRate = kFlvSpeexRate;
        channels = 1;
        if (!SetExtradata(par, SpeexHeaderPacket(1)))
            return AvFailure("out of memory", AVERROR(ENOMEM));
        par->frame_size = kSpeexWidebandFrameSamples;
        break;
    default:
        return JobFailure(JobStatus::UnsupportedFormat, "this audio is not copied as it is");
    }
    par->sample_rate = rate;
    av_channel_layout_uninit(&par->ch_layout);
    av_channel_layout_default(&par->ch_layout, channels);
    m_clock = std::make_unique<AudioClock>(clockRate);
    return {};
}

JobResult AudioCopier::Emit(AVPacket* pkt, std::int64_t tagMs, std::int64_t samples,
                            const PacketSink& sink)
{
    pkt->pts = pkt->dts = m_clock->Stamp(tagMs, samples);
    pkt->duration = samples;
    pkt->flags |= AV_PKT_FLAG_KEY;
    return sink(pkt);
}

JobResult AudioCopier::EmitMp3(const Mp3Frame& f, const PacketSink& sink)
{
    AVPacket* frame = m_frame.Wrap(f.data, static_cast<std::size_t>(f.size));
    if (!frame)
        return AvFailure("out of memory", AVERROR(ENOMEM));
    frame->stream_index = m_streamIndex;
    // A frame of another rate than the first still lasts its own time.
    std::int64_t samples =
        f.sampleRate > 0 ? std::int64_t{f.samples} * m_clock->rate() / f.sampleRate : f.samples;
    return Emit(frame, f.tagMs, samples, sink);
}

JobResult AudioCopier::Packet(AVPacket* pkt, std::uint32_t tagMs, const PacketSink& sink)
{
    m_streamIndex = pkt->stream_index;
    switch (m_codec) {
    case AV_CODEC_ID_MP3: {
        // Mostly a tag is one whole frame, copied as it is; from the first
        // that is not, the parser cuts the data (and holds what is left of
        // a frame until the next tag).
        Mp3FrameInfo info;
        const auto size = static_cast<std::size_t>(pkt->size);
        if (!m_mp3Cutting && ParseMp3FrameHeader(pkt->data, size, info) && info.length == size) {
            std::int64_t samples = std::int64_t{info.samples} * m_clock->rate() / info.sampleRate;
            return Emit(pkt, tagMs, samples, sink);
        }
        m_mp3Cutting = true;
        return m_mp3->Feed(pkt->data, size, tagMs,
                           [&](const Mp3Frame& f) { return EmitMp3(f, sink); });
    }
    case AV_CODEC_ID_AAC:
        return Emit(pkt, tagMs, kAacFrame, sink);
    case AV_CODEC_ID_SPEEX: {
        auto frames = SplitSpeexFrames(pkt->data, static_cast<std::size_t>(pkt->size));
        if (frames.empty())
            return Emit(pkt, tagMs, kSpeexWidebandFrameSamples, sink); // not Speex: as it is
        std::int64_t at = tagMs;
        for (const auto& f : frames) {
            AVPacket* frame = m_frame.Wrap(f.data(), f.size());
            if (!frame)
                return AvFailure("out of memory", AVERROR(ENOMEM));
            frame->stream_index = pkt->stream_index;
            JobResult r = Emit(frame, at, kSpeexWidebandFrameSamples, sink);
            if (!r.ok())
                return r;
            at = -1; // the later frames follow on
        }
        return {};
    }
    default:
        return Emit(pkt, tagMs, pkt->size / m_blockAlign, sink);
    }
}

JobResult AudioCopier::Flush(const PacketSink& sink)
{
    if (!m_mp3)
        return {};
    return m_mp3->Flush([&](const Mp3Frame& f) { return EmitMp3(f, sink); });
}

} // namespace flv::media
