// What an exact cut asks of whoever can decode and encode pictures (the
// media companion, with FFmpeg's libraries): the source's pictures from the
// key frame before the cut's start up to the next key frame go in, the ones
// shown from the start on come out encoded anew, the first a key frame.
// The FLV walk, the tags and the configuration stay the core's.
#pragma once

#include "flv/jobs/FlvJob.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flv {

struct ReencodeRequest
{
    unsigned codecId = 0;             // kCodecSorenson or kCodecAvc
    std::vector<std::uint8_t> config; // AVC: the source's configuration record
    unsigned parameterSetId = 0;      // AVC: the id the new SPS and PPS take
    int width = 0, height = 0;        // the source's pictures
    double bitRate = 0;               // bits a second of the pictures replaced
    double pictureRate = 0;           // pictures a second, 0 when unknown
    std::int64_t shownMs = 0;         // the picture shown at the start: its time
    std::int64_t startMs = 0;         // the start, which the first new picture takes
    std::int64_t endMs = 0;           // pictures shown from here on are not wanted
};

struct ReencodedPicture
{
    std::int64_t ms = 0; // presentation time; new pictures are never reordered
    bool key = false;
    std::vector<std::uint8_t> data; // as the encoder gave it (AVC: Annex B)
};

struct Reencoded
{
    std::vector<ReencodedPicture> pictures;
    std::vector<std::uint8_t> config; // AVC: the encoder's SPS and PPS (Annex B)
};

class PictureReencoder
{
public:
    virtual ~PictureReencoder() = default;
    virtual JobResult Begin(const ReencodeRequest& request) = 0;
    // One source picture in decoding order: its codec data (after the FLV
    // video header), times in milliseconds.
    virtual JobResult Picture(const std::uint8_t* data, std::size_t size, std::int64_t dtsMs,
                              std::int64_t ptsMs, bool key) = 0;
    virtual JobResult Finish(Reencoded& out) = 0;
};

} // namespace flv
