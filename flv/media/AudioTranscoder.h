// Audio that no container carries as it is (ADPCM, Nellymoser), decoded by
// libavcodec and encoded again without loss: FLAC or 16-bit PCM. Gaps that
// the tags' times show are filled with silence as they are written, so the
// sound keeps its place beside the picture.
#pragma once

#include "AudioClock.h"
#include "CodecPair.h"

#include "flv/jobs/FlvJob.h"

#include <cstdint>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
}

namespace flv::media {

class AudioTranscoder
{
public:
    // Takes encoded packets, timestamps in encoder()->time_base.
    using PacketSink = CodecPair::PacketSink;

    AudioTranscoder() = default;
    ~AudioTranscoder();
    AudioTranscoder(const AudioTranscoder&) = delete;
    AudioTranscoder& operator=(const AudioTranscoder&) = delete;

    JobResult Open(AVCodecID decoder, int sampleRate, int channels, AVCodecID encoder);
    const AVCodecContext* encoder() const { return m_encoder; }

    // One packet of the source, whose tag is stamped tagMs.
    JobResult Feed(AVPacket* packet, std::int64_t tagMs, const PacketSink& sink);
    // Drains the decoder, the buffer and the encoder.
    JobResult Flush(const PacketSink& sink);

private:
    JobResult Receive(std::int64_t tagMs, const PacketSink& sink);
    JobResult Queue(AVFrame* frame, std::int64_t tagMs, const PacketSink& sink);
    JobResult QueueSilence(std::int64_t samples, const PacketSink& sink);
    JobResult Encode(bool final, const PacketSink& sink);

    CodecPair m_codecs;
    AVCodecContext* m_decoder = nullptr; // m_codecs' own, kept at hand
    AVCodecContext* m_encoder = nullptr;
    SwrContext* m_resampler = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    std::unique_ptr<AudioClock> m_clock;
    int m_chunk = 0;            // samples a frame given to the encoder
    std::int64_t m_queued = 0;  // samples put in the buffer, silence included
    std::int64_t m_encoded = 0; // samples given to the encoder
    std::int64_t m_start = -1;  // the first sample's time
};

} // namespace flv::media
