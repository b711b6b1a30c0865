// Copies an FLV audio stretch's packets into a container as they are:
// sets the stream's parameters (rate, channels, AudioSpecificConfig, the
// Speex header) and stamps each packet by counting samples (AudioClock).
// MP3 data and Speex packets are cut into one frame a packet on the way.
#pragma once

#include "AudioClock.h"
#include "Mp3Framer.h"
#include "PayloadBuffer.h"

#include "flv/container/FlvAudioStretch.h"
#include "flv/jobs/FlvJob.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace flv::media {

class AudioCopier
{
public:
    // Takes packets with timestamps in timeBase().
    using PacketSink = std::function<JobResult(AVPacket*)>;

    // firstPayload: the stretch's first packet, whose frame tells MP3's
    // rate; ignored by the other codecs.
    JobResult Setup(const FlvAudioStretch& stretch, const std::vector<std::uint8_t>& firstPayload,
                    AVCodecParameters* parameters);
    AVRational timeBase() const { return AVRational{1, m_clock ? m_clock->rate() : 1000}; }

    // One tag's payload (pkt holds only the data). The packets given to
    // sink are valid during the call only.
    JobResult Packet(AVPacket* pkt, std::uint32_t tagMs, const PacketSink& sink);
    JobResult Flush(const PacketSink& sink);

private:
    JobResult Emit(AVPacket* pkt, std::int64_t tagMs, std::int64_t samples, const PacketSink& sink);
    JobResult EmitMp3(const Mp3Frame& frame, const PacketSink& sink);

    AVCodecID m_codec = AV_CODEC_ID_NONE;
    int m_blockAlign = 1;
    std::unique_ptr<AudioClock> m_clock;
    std::unique_ptr<Mp3Framer> m_mp3;
    bool m_mp3Cutting = false;
    PayloadBuffer m_frame; // the frames cut from a tag, one at a time
    int m_streamIndex = 0;
};

} // namespace flv::media
