#include "RemuxJob.h"

#include "AvError.h"
#include "MediaCodecs.h"
#include "VideoProbe.h"

#include "flv/audio/FlvAudioTargets.h"
#include "flv/bitstream/FlvCodecs.h"
#include "flv/container/FlvMediaReader.h"
#include "flv/facts/FlvFacts.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvOutputFile.h"
#include "flv/jobs/FlvJobOutput.h"

#include <cerrno>
#include <cstring>

namespace flv::media {

namespace {

// Codec parameters that free themselves.
struct Parameters
{
    AVCodecParameters* p = avcodec_parameters_alloc();
    Parameters() = default;
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;
    ~Parameters() { avcodec_parameters_free(&p); }
};

std::string CodecText(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_FLAC:
        return "FLAC";
    case AV_CODEC_ID_FLASHSV:
        return "Screen video";
    default:
        return avcodec_get_name(codec);
    }
}

JobResult ChangedWhileRead()
{
    return JobFailure(JobStatus::InputChanged);
}

} // namespace

JobResult RemuxJob::Run(const std::string& inPath, const std::string& outPath)
{
    std::string ext = LowerExtension(outPath);
    Container container;
    if (ext == "mp4" || ext == "m4v")
        container = Container::Mp4;
    else if (ext == "mkv" || ext == "mka")
        container = Container::Matroska;
    else
        return JobFailure(JobStatus::WrongContainer, "the output's name must end in .mp4 or .mkv");

    FlvFileReader reader;
    JobResult r = OpenJobInput(inPath, reader);
    if (r.ok())
        r = SurveyStreams(reader, m_plan, m_asIs);
    if (r.ok())
        r = CheckContainer(m_plan, container);
    if (!r.ok())
        return r;
    FlvOutputFile file;
    r = OpenJobOutput(reader.fd(), outPath, -1, file);
    if (r.ok())
        r = m_output.Open(MuxerName(container), outPath, file);
    if (r.ok())
        r = SetUpStreams();
    if (r.ok())
        r = m_output.WriteHeader();
    if (r.ok())
        r = Copy(reader);
    if (r.ok())
        r = m_output.Finish();
    // A cancel that came while the container was finished still leaves a
    // file that was there as it was.
    if (r.ok() && m_control.Cancelled())
        r = JobFailure(JobStatus::Cancelled);
    if (!r.ok()) {
        file.Abort();
        return r;
    }
    if (!file.Commit())
        return WriteFailure(file.errorNumber());
    r.notes = m_plan.notes;
    r.notes.insert(r.notes.end(), m_notes.begin(), m_notes.end());
    r.outputPath = outPath;
    return r;
}

JobResult RemuxJob::SetUpStreams()
{
    const VideoPlanned& v = m_plan.video;
    Parameters video;
    if (v.mode == StreamMode::Copy) {
        video.p->codec_type = AVMEDIA_TYPE_VIDEO;
        video.p->codec_id = v.codec;
        video.p->width = v.width;
        video.p->height = v.height;
        if (!SetExtradata(video.p, v.config))
            return AvFailure("out of memory", AVERROR(ENOMEM));
    } else if (v.mode == StreamMode::Transcode) {
        m_videoTranscoder = std::make_unique<VideoTranscoder>();
        AVCodecID to = LosslessReplacement(v.codec);
        JobResult r =
            m_videoTranscoder->Open(v.codec, v.config, to, v.width, v.height, v.pixelFormat);
        if (!r.ok())
            return r;
        avcodec_parameters_from_context(video.p, m_videoTranscoder->encoder());
        m_notes.push_back(v.key.Name() + " video decoded and stored as " + CodecText(to) +
                          ", without loss: no container but FLV carries it");
    }
    if (v.mode == StreamMode::Copy || v.mode == StreamMode::Transcode) {
        if (!(m_video = m_output.AddStream(video.p)))
            return AvFailure("cannot add the video", AVERROR(ENOMEM));
    }

    const AudioPlanned& a = m_plan.audio;
    Parameters audio;
    if (a.mode == StreamMode::Copy) {
        m_audioCopier = std::make_unique<AudioCopier>();
        JobResult r = m_audioCopier->Setup(a.stretch, a.firstPayload, audio.p);
        if (!r.ok())
            return r;
    } else if (a.mode == StreamMode::Transcode) {
        m_audioTranscoder = std::make_unique<AudioTranscoder>();
        AVCodecID to = LosslessReplacement(a.codec);
        JobResult r = m_audioTranscoder->Open(a.codec, a.sampleRate, a.channels, to);
        if (!r.ok())
            return r;
        avcodec_parameters_from_context(audio.p, m_audioTranscoder->encoder());
        m_notes.push_back(std::string(AudioCodecName(a.stretch.soundFormat())) +
                          " audio decoded to " + CodecText(to) +
                          ": no container carries it as it is");
    }
    if (a.mode == StreamMode::Copy || a.mode == StreamMode::Transcode) {
        if (!(m_audio = m_output.AddStream(audio.p)))
            return AvFailure("cannot add the audio", AVERROR(ENOMEM));
    }
    return {};
}

JobResult RemuxJob::WriteAudio(AVPacket* pkt, AVRational timeBase)
{
    pkt->stream_index = m_audio->index;
    return m_output.Write(pkt, timeBase);
}

JobResult RemuxJob::WriteVideo(AVPacket* pkt)
{
    if (m_lastVideoDts != AV_NOPTS_VALUE && pkt->dts <= m_lastVideoDts)
        pkt->dts = m_lastVideoDts + 1;
    if (pkt->pts < pkt->dts)
        pkt->pts = pkt->dts;
    if (m_firstVideoDts == AV_NOPTS_VALUE)
        m_firstVideoDts = pkt->dts;
    m_lastVideoDts = pkt->dts;
    // The frame lasts until the next one, not read yet. Containers keep only
    // the last frame's own length, and that one must be a frame at the
    // track's rate, (last - first) / (frames - 1), as the file's duration
    // counts it: the rate of the pictures so far is that rate at the last.
    // In microseconds, so that 30 a second last 33.3 ms, not 33.
    const std::int64_t steps = m_videoFrames++;
    pkt->duration = steps > 0 ? ((pkt->dts - m_firstVideoDts) * 1000 + steps / 2) / steps : 0;
    pkt->dts *= 1000;
    pkt->pts *= 1000;
    pkt->stream_index = m_video->index;
    return m_output.Write(pkt, AVRational{1, 1000000});
}

AVPacket* RemuxJob::Payload(FlvMediaReader& reader, const MediaPacket& packet, bool copied)
{
    // Copied as they are, packets go straight from the reader's buffer to
    // the muxer (or the MP3 parser) where the reader holds them (a file read
    // through its buffer, memory); a mapping's bytes are vouched for only
    // once copied, so they are copied. What a decoder reads gets its own
    // copy, with the zeros after it that decoders may read.
    if (copied) {
        if (const std::uint8_t* in = reader.ViewPayload(packet.size))
            return m_payload.Wrap(in, packet.size);
    }
    return m_payload.Fill(packet.size,
                          [&](std::uint8_t* p, std::size_t n) { return reader.ReadPayload(p, n); });
}

JobResult RemuxJob::Audio(FlvMediaReader& reader, const MediaPacket& packet)
{
    AVPacket* pkt = Payload(reader, packet, m_audioCopier != nullptr);
    if (!pkt)
        return ChangedWhileRead();
    pkt->stream_index = m_audio->index;
    if (m_audioCopier) {
        AVRational tb = m_audioCopier->timeBase();
        return m_audioCopier->Packet(pkt, packet.dts,
                                     [&](AVPacket* p) { return WriteAudio(p, tb); });
    }
    AVRational tb = m_audioTranscoder->encoder()->time_base;
    return m_audioTranscoder->Feed(pkt, packet.dts, [&](AVPacket* p) { return WriteAudio(p, tb); });
}

JobResult RemuxJob::Video(FlvMediaReader& reader, const MediaPacket& packet)
{
    AVPacket* pkt = Payload(reader, packet, !m_videoTranscoder);
    if (!pkt)
        return ChangedWhileRead();
    pkt->dts = packet.dts;
    pkt->pts = std::int64_t{packet.dts} + packet.cts;
    if (packet.key)
        pkt->flags |= AV_PKT_FLAG_KEY;
    if (m_videoTranscoder)
        return m_videoTranscoder->Feed(pkt, [&](AVPacket* p) { return WriteVideo(p); });
    return WriteVideo(pkt);
}

JobResult RemuxJob::Copy(FlvFileReader& file)
{
    FlvMediaReader reader(file);
    reader.KeepOwnTimes(m_asIs);
    const ScanResult scan = reader.Begin();
    if (!scan.accepted())
        return NotFlvFailure(scan);
    ProgressMeter meter(m_control, reader.size());
    MediaPacket packet;
    std::uint64_t cutAudio = 0, cutVideo = 0;
    while (reader.Next(packet)) {
        if (m_control.Cancelled())
            return JobFailure(JobStatus::Cancelled);
        bool isAudio = packet.kind == MediaKind::Audio;
        if (isAudio ? !m_audio : !m_video)
            continue;
        // A frame cut short by the end of the file would not decode.
        if (packet.cut()) {
            ++(isAudio ? cutAudio : cutVideo);
            continue;
        }
        JobResult r = isAudio ? Audio(reader, packet) : Video(reader, packet);
        if (!r.ok())
            return r;
        meter.Update(reader.position());
    }
    if (reader.failed())
        return ReadFailure(file.errorNumber());
    JobResult r;
    if (m_audioCopier) {
        AVRational tb = m_audioCopier->timeBase();
        r = m_audioCopier->Flush([&](AVPacket* p) { return WriteAudio(p, tb); });
    } else if (m_audioTranscoder) {
        AVRational tb = m_audioTranscoder->encoder()->time_base;
        r = m_audioTranscoder->Flush([&](AVPacket* p) { return WriteAudio(p, tb); });
    }
    if (r.ok() && m_videoTranscoder)
        r = m_videoTranscoder->Flush([&](AVPacket* p) { return WriteVideo(p); });
    if (!r.ok())
        return r;
    meter.Update(reader.size());
    // The cue points become chapters; both muxers take them at the trailer.
    if (!reader.cuePoints().empty())
        m_output.AddChapters(reader.cuePoints().points(), reader.lastMediaMs());
    if (cutAudio + cutVideo > 0)
        m_notes.push_back(std::string("the last ") + (cutVideo ? "video" : "audio") +
                          " frame is cut short by the end of the file: left out");
    if (m_audio && reader.audio().ended())
        m_notes.push_back(reader.audio().LeftOutNote());
    if (m_video && reader.videoEnded())
        m_notes.push_back(reader.VideoLeftOutNote());
    if (std::string skipped = reader.SkippedNote(); !skipped.empty())
        m_notes.push_back(std::move(skipped));
    return {};
}

} // namespace flv::media
