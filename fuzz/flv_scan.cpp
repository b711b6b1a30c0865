// The scan of any bytes: no crash, no undefined behaviour, and a record
// that keeps its own rules.
#include "flv/facts/FlvInfo.h"
#include "flv/facts/FlvInfoFields.h"
#include "flv/facts/FlvInfoTexts.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    flv::FlvInfo info;
    flv::ScanResult r = info.ScanBuffer(data, size);
    if (info.fileSize != static_cast<std::int64_t>(size))
        __builtin_trap();
    if (!r.accepted()) {
        if (info.durationMs || info.totalFrames || !info.audioCodec.empty() ||
            !info.videoCodec.empty())
            __builtin_trap();
        return 0;
    }
    // Every frame is a tag header of 11 bytes plus its PreviousTagSize.
    if (info.totalFrames < 0 || static_cast<std::uint64_t>(info.totalFrames) * 11 > size)
        __builtin_trap();
    // Rates are averages over the duration: none without one.
    if (info.durationMs == 0 && (info.frameRate100 || info.audioBitRate || info.videoBitRate))
        __builtin_trap();
    // Frames are the video tags that carry a picture: some of them.
    if (info.totalFrames > 0 && (info.videoCodec.empty() && !info.videoHeader))
        __builtin_trap();
    // A size from the bitstream is whole, or there is none.
    if ((info.width > 0) != (info.height > 0) || info.width < 0 || info.height < 0 ||
        (info.width && info.videoCodec.empty()))
        __builtin_trap();
    if (info.audioCodec.empty() && (info.sampleRate || info.channels || info.audioHeader))
        __builtin_trap();
    // Every text can be made from any record; the channels are empty exactly
    // when there is no audio.
    flv::MakeInfoTexts(info);
    const flv::FlvInfoField* channels = flv::FindInfoField("audio_channels");
    if (!channels || channels->format(info).empty() != (info.channels == 0))
        __builtin_trap();
    return 0;
}
