// "extract-audio": an FLV file's audio in a file that today's players open.
// The plan picks the container from the first audio format and the output's
// name; the FLV core writes the containers that are bytes as they are with
// a header (MP3, ADTS, WAV, Ogg Speex); the rest (MP4 audio, decoded audio)
// is the media library's.
#pragma once

#include "flv/audio/FlvAudioTargets.h"
#include "flv/jobs/FlvJob.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace flv {

class FlvByteSource;

struct AudioPlan
{
    std::uint8_t header = 0; // the first audio format's header byte
    AudioTarget target{};
    std::string outPath; // as given, or the input's name with the target's extension
};

// Reads inPath up to its first audio and decides where it goes; outPath
// empty: the input's name with the default extension; "-": standard output,
// in the first container that is written in one pass.
JobResult PlanAudioExtraction(const std::string& inPath, const std::string& outPath,
                              AudioPlan& plan);

// Writes the first format's stretch of inPath's audio to plan.outPath (or
// to outFd when it is not negative) in a container of the FLV core's (a
// target without needsMedia). The output is complete or absent.
JobResult ExtractAudioTrack(const std::string& inPath, const AudioPlan& plan,
                            const JobControl& control, int outFd = -1);

// The MP3 copy ("extract-mp3", the player's Extract MP3): the audio
// extraction with the MP3 target whatever outPath is named (outFd as above).
// Audio that is not MP3 is refused; audio that is MP3 and then another
// format gives the MP3 up to the change and a note of what was left out.
JobResult ExtractMp3(const std::string& inPath, const std::string& outPath,
                     const JobControl& control = {}, int outFd = -1);
// Size of the copy buffer that every payload of a file's copy passes through.
inline constexpr std::size_t kCopyBufferSize = 1024 * 1024;

// Takes a full buffer's bytes; false stops the copy.
using PayloadSink = std::function<bool(const std::uint8_t*, std::size_t)>;
// The same MP3 on any source: payloads are read straight into buffer, which
// is handed to sink whenever it is full and at the end.
JobResult CopyMp3Stretch(FlvByteSource& in, std::span<std::uint8_t> buffer,
                         const PayloadSink& sink);
// From memory to memory.
JobResult ExtractMp3FromBuffer(const std::uint8_t* data, std::size_t size,
                               std::vector<std::uint8_t>& out);

struct AudioProbe
{
    ScanResult scan;
    bool hasAudio = false;        // an audio tag with a body was found
    std::uint8_t audioHeader = 0; // its first byte, as the scan would record it
};

// What decides whether extraction is offered (the first audio tag's format),
// found by walking only up to that tag.
AudioProbe ProbeFirstAudio(const std::string& path);

// The vendor named in the files written here.
inline constexpr const char* kWriterName = "Tavrin ZAZ Uzeraz";

} // namespace flv
