#include "RemuxPlan.h"

#include "VideoProbe.h"

#include "flv/bitstream/FlvCodecs.h"
#include "flv/jobs/FlvJobOutput.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace flv::media {

namespace {

// How far the first walk decodes video to find its size.
constexpr int kMaxProbePackets = 300;

bool ReadPayload(FlvMediaReader& reader, const MediaPacket& packet, std::vector<std::uint8_t>& out)
{
    out.resize(packet.present);
    out.resize(reader.ReadPayload(out.data(), out.size()));
    return !out.empty();
}

std::string SoundFormatText(std::uint8_t header)
{
    return std::string(AudioCodecName(header >> 4)) + " (SoundFormat " +
           std::to_string(header >> 4) + ")";
}

} // namespace

JobResult SurveyStreams(FlvByteSource& source, RemuxPlan& plan, bool asIs)
{
    FlvMediaReader reader(source);
    reader.KeepOwnTimes(asIs);
    const ScanResult scan = reader.Begin();
    if (!scan.accepted())
        return NotFlvFailure(scan);
    bool audioKnown = false;
    bool videoKnown = false;
    int probed = 0;
    VideoProbe probe;
    bool probeOpen = false;
    MediaPacket packet;
    std::vector<std::uint8_t> payload;
    while (!(audioKnown && videoKnown) && reader.Next(packet)) {
        if (packet.kind == MediaKind::Audio && !audioKnown) {
            if (!packet.cut() && ReadPayload(reader, packet, payload)) {
                plan.audio.firstPayload = payload;
                audioKnown = true;
            }
        } else if (packet.kind == MediaKind::Video && !videoKnown) {
            if (!probeOpen) {
                plan.video.key = reader.videoCodec();
                plan.video.codec = VideoCodecOf(reader.videoCodec());
                plan.video.config = reader.videoConfig();
                probeOpen = true;
                if (plan.video.codec == AV_CODEC_ID_NONE ||
                    !probe.Open(plan.video.codec, plan.video.config)) {
                    videoKnown = true; // nothing to find: noted below
                    continue;
                }
            }
            if (packet.cut() || !ReadPayload(reader, packet, payload))
                continue;
            AVPacket* avp = av_packet_alloc();
            if (avp && av_new_packet(avp, static_cast<int>(payload.size())) >= 0) {
                std::memcpy(avp->data, payload.data(), payload.size());
                avp->pts = avp->dts = packet.dts + packet.cts;
                if (packet.key)
                    avp->flags |= AV_PKT_FLAG_KEY;
                videoKnown = probe.Feed(avp);
            }
            av_packet_free(&avp);
            if (++probed >= kMaxProbePackets)
                videoKnown = true;
        }
    }
    if (reader.failed())
        return JobFailure(JobStatus::ReadFailed);
    probe.Finish();

    const FlvAudioStretch& stretch = reader.audio();
    if (stretch.started()) {
        plan.audio.stretch = stretch;
        plan.audio.codec = AudioCodecOf(stretch.header());
        plan.audio.sampleRate = SampleRateOf(stretch.header());
        plan.audio.channels = (stretch.header() & 1) + 1;
        if (plan.audio.codec == AV_CODEC_ID_NONE) {
            plan.audio.mode = StreamMode::Dropped;
            plan.notes.push_back("audio in " + SoundFormatText(stretch.header()) +
                                 " left out: no container carries it");
        } else if (!audioKnown) {
            plan.audio.mode = StreamMode::Dropped;
            plan.notes.push_back("audio left out: the file holds no whole audio packet");
        } else {
            plan.audio.mode = LosslessReplacement(plan.audio.codec) != AV_CODEC_ID_NONE
                                  ? StreamMode::Transcode
                                  : StreamMode::Copy;
        }
    } else if (stretch.framesBeforeConfig() > 0) {
        plan.notes.push_back("AAC audio without its sequence header left out");
    }

    if (reader.videoStarted()) {
        if (plan.video.codec == AV_CODEC_ID_NONE) {
            plan.video.key = reader.videoCodec();
            plan.video.mode = StreamMode::Dropped;
            plan.notes.push_back("video in an unknown codec left out (" +
                                 (plan.video.key.enhanced()
                                      ? std::string("FourCC ") + plan.video.key.fourCc
                                      : "CodecID " + std::to_string(plan.video.key.codecId)) +
                                 ")");
        } else if (!probe.known()) {
            plan.video.mode = StreamMode::Dropped;
            plan.notes.push_back(plan.video.key.Name() +
                                 " video left out: its picture size cannot be found");
        } else {
            plan.video.width = probe.width();
            plan.video.height = probe.height();
            plan.video.pixelFormat = probe.pixelFormat();
            plan.video.mode = LosslessReplacement(plan.video.codec) != AV_CODEC_ID_NONE
                                  ? StreamMode::Transcode
                                  : StreamMode::Copy;
        }
    } else if (reader.videoFramesBeforeConfig() > 0) {
        plan.notes.push_back("video without its sequence header left out");
    }

    bool any = plan.audio.mode == StreamMode::Copy || plan.audio.mode == StreamMode::Transcode ||
               plan.video.mode == StreamMode::Copy || plan.video.mode == StreamMode::Transcode;
    if (!any) {
        JobResult r = JobFailure(JobStatus::NothingToCopy,
                                 plan.notes.empty() ? "no audio or video" : plan.notes.front());
        return r;
    }
    return {};
}

namespace {

// "Screen video" is already video: the kind is said once.
std::string VideoKind(const std::string& name)
{
    const std::string word = " video";
    const bool said = name.size() >= word.size() &&
                      std::equal(word.begin(), word.end(), name.end() - word.size(),
                                 [](char a, char b) { return std::tolower(a) == std::tolower(b); });
    return said ? name : name + word;
}

} // namespace

JobResult CheckContainer(const RemuxPlan& plan, Container container)
{
    const char* name = container == Container::Mp4 ? "MP4" : "Matroska";
    if (plan.audio.mode == StreamMode::Copy && !CarriesAudio(container, plan.audio.codec))
        return JobFailure(JobStatus::WrongContainer,
                          std::string(name) + " cannot carry " +
                              AudioCodecName(plan.audio.stretch.soundFormat()) +
                              " audio: use .mkv");
    if (plan.audio.mode == StreamMode::Transcode &&
        !CarriesAudio(container, LosslessReplacement(plan.audio.codec)))
        return JobFailure(JobStatus::WrongContainer,
                          std::string(name) + " cannot carry " +
                              AudioCodecName(plan.audio.stretch.soundFormat()) +
                              " audio, even decoded: use .mkv");
    if (plan.video.mode == StreamMode::Copy && !CarriesVideo(container, plan.video.codec))
        return JobFailure(JobStatus::WrongContainer, std::string(name) + " cannot carry " +
                                                         VideoKind(plan.video.key.Name()) +
                                                         ": use .mkv");
    if (plan.video.mode == StreamMode::Transcode &&
        !CarriesVideo(container, LosslessReplacement(plan.video.codec)))
        return JobFailure(JobStatus::WrongContainer, std::string(name) + " cannot carry " +
                                                         VideoKind(plan.video.key.Name()) +
                                                         ": use .mkv");
    return {};
}

} // namespace flv::media
