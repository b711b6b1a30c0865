// "extract-audio": an FLV file's audio in a file that today's players open.
// The plan picks the container from the first audio format and the output's
// name; the FLV core writes the containers that are bytes as they are with
// a header (MP3, ADTS, WAV, Ogg Speex); the rest (MP4 audio, decoded audio)
// is the media library's.
#pragma once

#include "flv/audio/FlvAudioTargets.h"
#include "flv/jobs/FlvJob.h"

#include <cstdint>
#include <string>

namespace flv {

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

// The vendor named in the files written here.
inline constexpr const char* kWriterName = "Tavrin ZAZ Uzeraz";

} // namespace flv
