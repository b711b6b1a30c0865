// Extraction of any bytes: no crash, and what the walks and the writers
// promise holds. The copy through a tiny buffer in pieces gives exactly what
// the whole copy gives; each audio payload goes through the writers that
// extract-audio would use for it (ADTS, Ogg Speex, WAV, MP4 audio, the MP3
// frame header), and the audio and video walk that remux copies from reads
// every packet within its tag.
#include "flv/audio/AdtsHeader.h"
#include "flv/audio/FlvAudioTrackReader.h"
#include "flv/audio/M4aHeader.h"
#include "flv/audio/OggPager.h"
#include "flv/audio/SpeexPackets.h"
#include "flv/audio/WavHeader.h"
#include "flv/bitstream/Mp3FrameHeader.h"
#include "flv/container/FlvMediaReader.h"
#include "flv/io/FlvByteSource.h"
#include "flv/io/FlvMemorySource.h"
#include "flv/jobs/AudioExtraction.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

std::uint32_t Le32(const std::uint8_t* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t{p[3]} << 24;
}

// Every page well formed, its checksum right, the bodies adding up.
void CheckPages(const std::vector<std::uint8_t>& pages, std::size_t bodies)
{
    std::size_t at = 0, total = 0;
    while (at < pages.size()) {
        Check(at + 27 <= pages.size() && std::memcmp(pages.data() + at, "OggS", 4) == 0);
        std::size_t segments = pages[at + 26], body = 0;
        Check(at + 27 + segments <= pages.size());
        for (std::size_t i = 0; i < segments; ++i)
            body += pages[at + 27 + i];
        std::size_t size = 27 + segments + body;
        Check(at + size <= pages.size());
        std::vector<std::uint8_t> page(pages.begin() + at, pages.begin() + at + size);
        std::uint32_t crc = Le32(page.data() + 22);
        std::memset(page.data() + 22, 0, 4);
        Check(flv::OggCrc(page.data(), page.size()) == crc);
        total += body;
        at += size;
    }
    Check(total == bodies);
}

void CheckPayload(const flv::FlvAudioStretch& stretch, const std::vector<std::uint8_t>& payload,
                  flv::OggPager& pager, std::size_t& oggBodies, std::vector<std::uint8_t>& pages)
{
    const unsigned format = stretch.soundFormat();
    if (format == 11) {
        auto frames = flv::SplitSpeexFrames(payload.data(), payload.size());
        Check(frames.size() ==
              static_cast<std::size_t>(flv::CountSpeexFrames(payload.data(), payload.size())));
        for (const auto& f : frames) {
            Check(flv::CountSpeexFrames(f.data(), f.size()) == 1);
            pager.AddPacket(f.data(), f.size(), 320, pages);
            oggBodies += f.size();
        }
    }
    flv::Mp3FrameInfo mp3;
    if (flv::ParseMp3FrameHeader(payload.data(), payload.size(), mp3))
        Check(mp3.length >= 4 && (mp3.samples == 384 || mp3.samples == 576 || mp3.samples == 1152));
    if (format == 10 && payload.size() <= flv::kAdtsMaxPayload) {
        flv::AdtsConfig config;
        const auto& asc = stretch.aacConfig();
        if (flv::ParseAdtsConfig(asc.data(), asc.size(), config) == flv::AdtsConfigStatus::Ok) {
            std::uint8_t h[flv::kAdtsHeaderSize];
            flv::AdtsHeader(config, payload.size(), h);
            unsigned length = (h[3] & 3) << 11 | h[4] << 3 | h[5] >> 5;
            Check(h[0] == 0xFF && (h[1] & 0xF0) == 0xF0 &&
                  length == payload.size() + flv::kAdtsHeaderSize);
        }
    }
}

void AudioWriters(const std::uint8_t* data, std::size_t size)
{
    flv::FlvMemorySource source(data, size);
    flv::FlvAudioTrackReader reader(source);
    if (!reader.Begin().accepted())
        return;
    flv::OggPager pager(1);
    std::vector<std::uint8_t> pages;
    std::size_t oggBodies = 0;
    std::vector<std::uint32_t> sizes;
    std::uint64_t bytes = 0;
    flv::AudioPacket packet;
    while (reader.Next(packet)) {
        Check(packet.present <= packet.size && packet.size > 0);
        std::vector<std::uint8_t> payload(packet.present);
        Check(reader.ReadPayload(payload.data(), payload.size()) == payload.size());
        bytes += payload.size();
        if (!packet.cut())
            sizes.push_back(packet.size);
        CheckPayload(reader.stretch(), payload, pager, oggBodies, pages);
    }
    reader.Finish();
    pager.Finish(pages);
    CheckPages(pages, oggBodies);
    if (!reader.stretch().started())
        return;
    const std::uint8_t header = reader.stretch().header();
    std::vector<std::uint8_t> out;
    flv::WavFormat wav{flv::kWaveFormatPcm, static_cast<std::uint16_t>((header & 1) + 1), 44100,
                       static_cast<std::uint16_t>(header & 2 ? 16 : 8)};
    if (flv::WavHeader(wav, bytes, out))
        Check(out.size() == 44 && Le32(out.data() + 40) == bytes);
    if (reader.stretch().soundFormat() == 10) {
        flv::M4aTrack track;
        track.sampleRate = 44100;
        track.channels = 2;
        track.audioSpecificConfig = reader.stretch().aacConfig();
        track.frameSizes = sizes;
        if (flv::M4aHeader(track, out))
            Check(out.size() >= 8 && std::memcmp(out.data() + out.size() - 4, "mdat", 4) == 0);
    }
}

void MediaWalk(const std::uint8_t* data, std::size_t size)
{
    flv::FlvMemorySource source(data, size);
    flv::FlvMediaReader reader(source);
    if (!reader.Begin().accepted())
        return;
    flv::MediaPacket packet;
    std::vector<std::uint8_t> payload;
    bool view = false;
    while (reader.Next(packet)) {
        Check(packet.present <= packet.size && packet.size > 0);
        // Alternately in place and copied: both read the same bytes.
        view = !view;
        if (view && !packet.cut()) {
            const std::uint8_t* p = reader.ViewPayload(packet.size);
            Check(p >= data && p + packet.size <= data + size);
        } else {
            payload.resize(packet.present);
            Check(reader.ReadPayload(payload.data(), payload.size()) == payload.size());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> whole;
    flv::JobStatus status = flv::ExtractMp3FromBuffer(data, size, whole).status;
    if (whole.size() > size)
        __builtin_trap();

    flv::FlvMemorySource source(data, size);
    std::uint8_t small[7];
    std::vector<std::uint8_t> pieces;
    flv::JobStatus again =
        flv::CopyMp3Stretch(source, small, [&](const std::uint8_t* p, std::size_t n) {
            if (n == 0 || n > sizeof small)
                __builtin_trap();
            pieces.insert(pieces.end(), p, p + n);
            return true;
        }).status;
    if (again != status || pieces != whole)
        __builtin_trap();

    AudioWriters(data, size);
    MediaWalk(data, size);
    return 0;
}
