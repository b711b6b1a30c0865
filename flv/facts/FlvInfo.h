// What the program knows of one FLV file: the scanner's findings (from the
// tag headers and the first bytes of some bodies, in one forward pass) and
// what the player window adds from the movie's reports (metaInfo, and the
// decoded width and height, which the scan sets first when the bitstream's
// headers give them).
#pragma once

#include "flv/container/FlvFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace flv {

class FlvByteSource;

struct FlvInfo
{
    std::string path;
    std::int64_t durationMs = 0; // Timestamp of the last tag, TimestampExtended as high byte
    std::int64_t fileSize = 0;
    std::uint8_t videoHeader = 0;
    std::string videoCodec;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t frameRate100 = 0;
    std::int32_t videoBitRate = 0;
    std::int32_t totalFrames = 0;
    std::uint8_t audioHeader = 0;
    std::string audioCodec;
    std::int32_t sampleRate = 0;
    std::int32_t channels = 0;
    std::int32_t audioBitRate = 0;
    std::string metaInfo;

    // What the scan finds beyond the first page's values, for the second
    // page and `info`: how the tracks are coded and laid out. Empty, 0 or
    // nothing where the streams do not tell.
    std::string videoProfile; // H.264, HEVC: "High", "Main 10"
    std::string videoLevel;   // "3.1", "4"
    std::string chromaFormat; // "4:2:0"
    std::int32_t bitDepth = 0;
    std::string displayAspect; // "16:9", square samples too
    std::int32_t keyFrames = 0;
    std::int64_t keyFrameIntervalMs = 0; // the longest, see MeasuredFacts
    std::optional<std::int64_t> videoStartMs;
    std::int64_t videoBytes = 0;  // DataSize totals, the audio or video header bytes included
    std::string audioProfile;     // AAC: "LC", "HE", "HEv2"
    std::string audioBitRateMode; // MP3: "CBR", "VBR"
    std::optional<std::int64_t> audioStartMs;
    std::int64_t audioBytes = 0;

    void Reset();

    // Resets the record, stores path and reads the file; 1 when it is an FLV
    // file of version 1 (the record then describes it), 0 otherwise.
    int Scan(const std::string& path);
    // The same, with the reason for a rejection.
    ScanResult ScanFile(const std::string& path);
    // The same walk over bytes in memory (path is left empty).
    ScanResult ScanBuffer(const std::uint8_t* data, std::size_t size);

    // Copies the audio payloads of the file named by path to outPath; 1 when
    // the output is complete, 0 otherwise (nothing partial is left behind).
    int ExtractAudio(const std::string& outPath) const;

private:
    ScanResult ScanSource(FlvByteSource& source);
};

} // namespace flv
