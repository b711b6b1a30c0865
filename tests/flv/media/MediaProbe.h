// Reading outputs back with the usual tools: ffprobe for streams, packet
// counts and durations, ffmpeg for a full decode, mpv for playing to the end.
#pragma once

#include <string>
#include <vector>

namespace mediatest {

struct ProbedStream
{
    std::string type; // "audio", "video"
    std::string codec;
    int sampleRate = 0;
    int channels = 0;
    int width = 0;
    int height = 0;
    long packets = 0;
    long keyPackets = 0;
};

struct Probed
{
    bool ok = false;
    double duration = -1; // the container's, in seconds
    std::vector<ProbedStream> streams;
    // The first stream of a type; a stream of type "" when there is none.
    ProbedStream Stream(const std::string& type) const;
};

// Counts every packet (and the key ones) with ffprobe.
Probed Probe(const std::string& file);

// The presentation times of the video packets in decoding order, in
// milliseconds from the first: what composition offsets and timestamps
// make of a stream, whatever the container's time base.
std::vector<long> VideoTimeSteps(const std::string& file);

// ffmpeg decodes every stream; what it reported at -v error ("" is clean).
// decoded is false when ffmpeg failed.
std::string DecodeErrors(const std::string& file, bool& decoded);

// The decoded length of a file's first audio stream in seconds, -1 on an
// error; decoder names ffmpeg's decoder to use ("" its default).
double DecodedSeconds(const std::string& file, const std::string& decoder = "");

// mpv with no video or audio output plays the file; true when it reached
// the end of the file.
bool PlaysToEnd(const std::string& file);

} // namespace mediatest
