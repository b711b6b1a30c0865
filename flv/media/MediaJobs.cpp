#include "MediaJobs.h"

#include "AudioCopier.h"
#include "AudioTranscoder.h"
#include "AvError.h"
#include "MediaCodecs.h"
#include "MediaOutput.h"
#include "RemuxPlan.h"
#include "VideoProbe.h"
#include "VideoTranscoder.h"

#include "flv/FlvAudioTargets.h"
#include "flv/FlvAudioTrackReader.h"
#include "flv/FlvCodecs.h"
#include "flv/FlvFileReader.h"
#include "flv/FlvJobOutput.h"
#include "flv/FlvMediaReader.h"
#include "flv/FlvOutputFile.h"
#include "flv/FlvTrackExtractor.h"

#include <cerrno>
#include <cstring>
#include <memory>

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace flv::media {

namespace {

JobResult OpenInput(const std::string& path, FlvFileReader& reader)
{
    if (!reader.Open(path)) {
        int e = errno;
        return JobFailure(JobStatus::CannotOpenInput,
                          std::string("cannot open: ") + std::strerror(e), e);
    }
    return {};
}

JobResult Cancelled()
{
    return JobFailure(JobStatus::Cancelled, "cancelled");
}

// An AVPacket holding a tag's payload; null when it cannot be read whole.
AVPacket* ReadPacket(std::size_t size,
                     const std::function<std::size_t(std::uint8_t*, std::size_t)>& read)
{
    AVPacket* pkt = av_packet_alloc();
    if (!pkt || av_new_packet(pkt, static_cast<int>(size)) < 0 || read(pkt->data, size) != size) {
        av_packet_free(&pkt);
        return nullptr;
    }
    return pkt;
}

std::string CodecText(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_FLAC:
        return "FLAC";
    case AV_CODEC_ID_PCM_S16LE:
        return "16-bit PCM";
    case AV_CODEC_ID_FLASHSV:
        return "Screen video";
    default:
        return avcodec_get_name(codec);
    }
}

// Codec parameters that free themselves.
struct Parameters
{
    AVCodecParameters* p = avcodec_parameters_alloc();
    Parameters() = default;
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;
    ~Parameters() { avcodec_parameters_free(&p); }
};

// Packets of one video stream in decoding order: each is held until the
// next one tells its duration, and decoding times are kept strictly
// increasing (MP4 refuses two frames at one millisecond).
class VideoPacer
{
public:
    using Sink = std::function<JobResult(AVPacket*)>;

    JobResult Put(AVPacket* pkt, const Sink& sink)
    {
        if (m_lastDts != AV_NOPTS_VALUE && pkt->dts <= m_lastDts)
            pkt->dts = m_lastDts + 1;
        if (pkt->pts < pkt->dts)
            pkt->pts = pkt->dts;
        m_lastDts = pkt->dts;
        JobResult r;
        if (m_held) {
            std::int64_t d = pkt->dts - m_held->dts;
            if (d > 0)
                m_duration = d;
            m_held->duration = m_duration;
            r = sink(m_held);
            av_packet_free(&m_held);
        }
        m_held = pkt;
        return r;
    }
    JobResult Flush(const Sink& sink)
    {
        if (!m_held)
            return {};
        m_held->duration = m_duration;
        JobResult r = sink(m_held);
        av_packet_free(&m_held);
        return r;
    }
    ~VideoPacer() { av_packet_free(&m_held); }

private:
    AVPacket* m_held = nullptr;
    std::int64_t m_lastDts = AV_NOPTS_VALUE;
    std::int64_t m_duration = 40;
};

// One copy of an FLV file's streams into a container.
class RemuxJob
{
public:
    RemuxJob(const JobControl& control) : m_control(control) {}

    JobResult Run(const std::string& inPath, const std::string& outPath)
    {
        std::string ext = LowerExtension(outPath);
        Container container;
        if (ext == "mp4" || ext == "m4v")
            container = Container::Mp4;
        else if (ext == "mkv" || ext == "mka")
            container = Container::Matroska;
        else
            return JobFailure(JobStatus::WrongContainer,
                              "the output's name must end in .mp4 or .mkv");

        FlvFileReader reader;
        JobResult r = OpenInput(inPath, reader);
        if (r.ok())
            r = SurveyStreams(reader, m_plan);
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

private:
    JobResult SetUpStreams()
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

    JobResult WriteAudio(AVPacket* pkt, AVRational timeBase)
    {
        pkt->stream_index = m_audio->index;
        return m_output.Write(pkt, timeBase);
    }
    JobResult WriteVideo(AVPacket* pkt)
    {
        pkt->stream_index = m_video->index;
        return m_output.Write(pkt, AVRational{1, 1000});
    }

    JobResult Audio(FlvMediaReader& reader, const MediaPacket& packet)
    {
        AVPacket* pkt = ReadPacket(
            packet.size, [&](std::uint8_t* p, std::size_t n) { return reader.ReadPayload(p, n); });
        if (!pkt)
            return JobFailure(JobStatus::ReadFailed, "the file changed while it was read");
        pkt->stream_index = m_audio->index;
        JobResult r;
        if (m_audioCopier) {
            AVRational tb = m_audioCopier->timeBase();
            r = m_audioCopier->Packet(pkt, packet.dts,
                                      [&](AVPacket* p) { return WriteAudio(p, tb); });
        } else {
            AVRational tb = m_audioTranscoder->encoder()->time_base;
            r = m_audioTranscoder->Feed(pkt, packet.dts,
                                        [&](AVPacket* p) { return WriteAudio(p, tb); });
        }
        av_packet_free(&pkt);
        return r;
    }

    JobResult Video(FlvMediaReader& reader, const MediaPacket& packet)
    {
        AVPacket* pkt = ReadPacket(
            packet.size, [&](std::uint8_t* p, std::size_t n) { return reader.ReadPayload(p, n); });
        if (!pkt)
            return JobFailure(JobStatus::ReadFailed, "the file changed while it was read");
        pkt->dts = packet.dts;
        pkt->pts = std::int64_t{packet.dts} + packet.cts;
        if (packet.key)
            pkt->flags |= AV_PKT_FLAG_KEY;
        if (m_videoTranscoder) {
            JobResult r = m_videoTranscoder->Feed(pkt, [&](AVPacket* p) {
                AVPacket* copy = av_packet_clone(p);
                return copy ? m_pacer.Put(copy, [&](AVPacket* q) { return WriteVideo(q); })
                            : AvFailure("out of memory", AVERROR(ENOMEM));
            });
            av_packet_free(&pkt);
            return r;
        }
        return m_pacer.Put(pkt, [&](AVPacket* q) { return WriteVideo(q); });
    }

    JobResult Copy(FlvFileReader& file)
    {
        file.SeekTo(0);
        FlvMediaReader reader(file);
        if (!reader.Begin().accepted())
            return JobFailure(JobStatus::NotFlv, "not FLV");
        ProgressMeter meter(m_control, reader.size());
        MediaPacket packet;
        std::uint64_t cutAudio = 0, cutVideo = 0;
        while (reader.Next(packet)) {
            if (m_control.Cancelled())
                return Cancelled();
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
            r = m_videoTranscoder->Flush([&](AVPacket* p) {
                AVPacket* copy = av_packet_clone(p);
                return copy ? m_pacer.Put(copy, [&](AVPacket* q) { return WriteVideo(q); })
                            : AvFailure("out of memory", AVERROR(ENOMEM));
            });
        if (r.ok() && m_video)
            r = m_pacer.Flush([&](AVPacket* q) { return WriteVideo(q); });
        if (!r.ok())
            return r;
        meter.Update(reader.size());
        if (cutAudio + cutVideo > 0)
            m_notes.push_back(std::string("the last ") + (cutVideo ? "video" : "audio") +
                              " frame is cut short by the end of the file: left out");
        if (m_audio && reader.audio().ended())
            m_notes.push_back(reader.audio().LeftOutNote());
        if (m_video && reader.videoEnded())
            m_notes.push_back(reader.VideoLeftOutNote());
        return {};
    }

    const JobControl& m_control;
    RemuxPlan m_plan;
    MediaOutput m_output;
    AVStream* m_audio = nullptr;
    AVStream* m_video = nullptr;
    std::unique_ptr<AudioCopier> m_audioCopier;
    std::unique_ptr<AudioTranscoder> m_audioTranscoder;
    std::unique_ptr<VideoTranscoder> m_videoTranscoder;
    VideoPacer m_pacer;
    std::vector<std::string> m_notes;
};

// extract-audio's rows that libavformat writes: AAC as MP4 audio, ADPCM
// and Nellymoser decoded to WAV or FLAC.
JobResult ExtractWithMedia(const std::string& inPath, const AudioPlan& plan,
                           const JobControl& control)
{
    FlvFileReader file;
    JobResult r = OpenInput(inPath, file);
    if (!r.ok())
        return r;
    FlvOutputFile out;
    r = OpenJobOutput(file.fd(), plan.outPath, -1, out);
    if (!r.ok())
        return r;
    file.PrefetchAudioBodies(true);
    FlvAudioTrackReader track(file);
    if (!track.Begin().accepted())
        return JobFailure(JobStatus::NotFlv, "not FLV");

    const Container container = plan.target.container == AudioContainer::M4a   ? Container::M4a
                                : plan.target.container == AudioContainer::Wav ? Container::Wav
                                                                               : Container::Flac;
    MediaOutput output;
    r = output.Open(MuxerName(container), plan.outPath, out);
    AudioPacket packet;
    bool any = track.Next(packet);
    AudioCopier copier;
    AudioTranscoder transcoder;
    AVRational timeBase{1, 1000};
    std::vector<std::string> notes;
    Parameters parameters;
    AVCodecParameters* par = parameters.p;
    if (r.ok() && !par)
        r = AvFailure("out of memory", AVERROR(ENOMEM));
    if (r.ok() && plan.target.decoded) {
        std::uint8_t h = track.stretch().header();
        AVCodecID to = container == Container::Wav ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_FLAC;
        r = transcoder.Open(AudioCodecOf(h), SampleRateOf(h), (h & 1) + 1, to);
        if (r.ok()) {
            avcodec_parameters_from_context(par, transcoder.encoder());
            timeBase = transcoder.encoder()->time_base;
            notes.push_back(std::string(AudioCodecName(h >> 4)) + " audio decoded to " +
                            CodecText(to) + ": no audio file format carries it as it is");
        }
    } else if (r.ok()) {
        r = copier.Setup(track.stretch(), {}, par);
        timeBase = copier.timeBase();
    }
    AVStream* stream = r.ok() ? output.AddStream(par) : nullptr;
    if (r.ok() && !stream)
        r = AvFailure("cannot add the audio", AVERROR(ENOMEM));
    if (r.ok())
        r = output.WriteHeader();

    auto write = [&](AVPacket* p) {
        p->stream_index = stream->index;
        return output.Write(p, timeBase);
    };
    ProgressMeter meter(control, track.size());
    std::uint64_t cut = 0;
    for (; r.ok() && any; any = track.Next(packet)) {
        if (control.Cancelled()) {
            r = Cancelled();
            break;
        }
        if (packet.cut()) {
            ++cut;
            continue;
        }
        AVPacket* pkt = ReadPacket(
            packet.size, [&](std::uint8_t* p, std::size_t n) { return track.ReadPayload(p, n); });
        if (!pkt) {
            r = JobFailure(JobStatus::ReadFailed, "the file changed while it was read");
            break;
        }
        pkt->stream_index = stream->index;
        r = plan.target.decoded ? transcoder.Feed(pkt, packet.timestamp, write)
                                : copier.Packet(pkt, packet.timestamp, write);
        av_packet_free(&pkt);
        meter.Update(track.position());
    }
    if (r.ok() && track.failed())
        r = ReadFailure(file.errorNumber());
    if (r.ok())
        r = plan.target.decoded ? transcoder.Flush(write) : copier.Flush(write);
    if (r.ok())
        r = output.Finish();
    if (!r.ok()) {
        out.Abort();
        return r;
    }
    track.Finish();
    if (!out.Commit())
        return WriteFailure(out.errorNumber());
    meter.Update(track.size());
    if (cut > 0)
        notes.push_back("the last audio frame is cut short by the end of the file: left out");
    if (track.stretch().ended())
        notes.push_back(track.stretch().LeftOutNote());
    r.notes = notes;
    r.outputPath = plan.outPath;
    return r;
}

} // namespace

JobResult ExtractAudio(const std::string& inPath, const std::string& outPath,
                       const JobControl& control)
{
    AudioPlan plan;
    JobResult r = PlanAudioExtraction(inPath, outPath, plan);
    if (!r.ok())
        return r;
    return plan.target.needsMedia ? ExtractWithMedia(inPath, plan, control)
                                  : ExtractAudioTrack(inPath, plan, control);
}

JobResult Remux(const std::string& inPath, const std::string& outPath, const JobControl& control)
{
    RemuxJob job(control);
    return job.Run(inPath, outPath);
}

JobResult RemuxExtensions(const std::string& inPath, std::vector<std::string>& extensions)
{
    extensions.clear();
    FlvFileReader reader;
    JobResult r = OpenInput(inPath, reader);
    RemuxPlan plan;
    if (r.ok())
        r = SurveyStreams(reader, plan);
    if (!r.ok())
        return r;
    if (CheckContainer(plan, Container::Mp4).ok())
        extensions.push_back("mp4");
    extensions.push_back("mkv");
    return {};
}

} // namespace flv::media
