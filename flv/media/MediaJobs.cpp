#include "MediaJobs.h"

#include "AudioTranscoder.h"
#include "AvError.h"
#include "MediaCodecs.h"
#include "MediaOutput.h"
#include "PayloadBuffer.h"
#include "RemuxJob.h"
#include "RemuxPlan.h"

#include "flv/audio/FlvAudioTargets.h"
#include "flv/audio/FlvAudioTrackReader.h"
#include "flv/bitstream/FlvCodecs.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvOutputFile.h"
#include "flv/jobs/AudioExtraction.h"
#include "flv/jobs/FlvJobOutput.h"

#include <cerrno>
#include <cstring>

namespace flv::media {

namespace {

// extract-audio's rows that libavcodec decodes: ADPCM and Nellymoser to
// 16-bit PCM in WAV, or to FLAC.
JobResult ExtractDecoded(const std::string& inPath, const AudioPlan& plan,
                         const JobControl& control, bool asIs)
{
    FlvFileReader file;
    JobResult r = OpenJobInput(inPath, file);
    if (!r.ok())
        return r;
    FlvOutputFile out;
    r = OpenJobOutput(file.fd(), plan.outPath, -1, out);
    if (!r.ok())
        return r;
    file.PrefetchAudioBodies(true);
    FlvAudioTrackReader track(file);
    track.MendTimeline(!asIs);
    const ScanResult scan = track.Begin();
    if (!scan.accepted())
        return NotFlvFailure(scan);

    const bool wav = plan.target.container == AudioContainer::Wav;
    const AVCodecID to = wav ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_FLAC;
    const std::uint8_t h = plan.header;
    MediaOutput output;
    AudioTranscoder transcoder;
    AVCodecParameters* par = avcodec_parameters_alloc();
    AVStream* stream = nullptr;
    r = par ? output.Open(MuxerName(wav ? Container::Wav : Container::Flac), plan.outPath, out)
            : AvFailure("out of memory", AVERROR(ENOMEM));
    if (r.ok())
        r = transcoder.Open(AudioCodecOf(h), SampleRateOf(h), (h & 1) + 1, to);
    if (r.ok()) {
        avcodec_parameters_from_context(par, transcoder.encoder());
        stream = output.AddStream(par);
        r = stream ? output.WriteHeader() : AvFailure("cannot add the audio", AVERROR(ENOMEM));
    }
    avcodec_parameters_free(&par);

    const AVRational timeBase = r.ok() ? transcoder.encoder()->time_base : AVRational{1, 1};
    auto write = [&](AVPacket* p) {
        p->stream_index = stream->index;
        return output.Write(p, timeBase);
    };
    ProgressMeter meter(control, track.size());
    PayloadBuffer payload;
    AudioPacket packet;
    std::uint64_t cut = 0;
    while (r.ok() && track.Next(packet)) {
        if (control.Cancelled()) {
            r = JobFailure(JobStatus::Cancelled);
            break;
        }
        if (packet.cut()) {
            ++cut;
            continue;
        }
        AVPacket* pkt = payload.Fill(
            packet.size, [&](std::uint8_t* p, std::size_t n) { return track.ReadPayload(p, n); });
        r = pkt ? transcoder.Feed(pkt, packet.timestamp, write)
                : JobFailure(JobStatus::InputChanged);
        meter.Update(track.position());
    }
    if (r.ok() && track.failed())
        r = ReadFailure(file.errorNumber());
    if (r.ok())
        r = transcoder.Flush(write);
    if (r.ok())
        r = output.Finish();
    return EndAudioCopy(r, out, track, meter, cut > 0, plan.outPath,
                        std::string(AudioCodecName(h >> 4)) + " audio decoded to " +
                            (wav ? "16-bit PCM" : "FLAC") +
                            ": no audio file format carries it as it is");
}

} // namespace

JobResult ExtractAudio(const std::string& inPath, const std::string& outPath,
                       const JobControl& control, bool asIs)
{
    AudioPlan plan;
    JobResult r = PlanAudioExtraction(inPath, outPath, plan);
    if (!r.ok())
        return r;
    return plan.target.needsMedia ? ExtractDecoded(inPath, plan, control, asIs)
                                  : ExtractAudioTrack(inPath, plan, control);
}

JobResult Remux(const std::string& inPath, const std::string& outPath, const JobControl& control,
                bool asIs)
{
    RemuxJob job(control, asIs);
    return job.Run(inPath, outPath);
}

JobResult RemuxExtensions(const std::string& inPath, std::vector<std::string>& extensions)
{
    extensions.clear();
    FlvFileReader reader;
    JobResult r = OpenJobInput(inPath, reader);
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
