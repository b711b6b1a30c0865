#include "VideoKeyFrames.h"

#include "flv/bitstream/FlvCodecs.h"
#include "flv/container/FlvFormat.h"
#include "flv/io/FlvTagLayout.h"
#include "flv/jobs/FlvJobOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace flv::media {

std::size_t VideoKeyFrames::Nearest(std::int64_t ms) const
{
    std::size_t best = 0;
    std::int64_t bestDistance = -1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::int64_t d = std::llabs(frames[i].pts() - ms);
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

JobResult FindVideoKeyFrames(FlvFileReader& file, VideoKeyFrames& keys, const JobControl& control,
                             const KeyFrameLimit& limit)
{
    std::size_t past = 0;
    keys = {};
    FlvMediaReader reader(file);
    const ScanResult scan = reader.Begin();
    if (!scan.accepted())
        return NotFlvFailure(scan);
    keys.fileSize = reader.size();
    ProgressMeter meter(control, reader.size());
    MediaPacket packet;
    bool seen = false;
    while (reader.Next(packet)) {
        if (packet.kind != MediaKind::Video)
            continue;
        if (control.Cancelled())
            return JobFailure(JobStatus::Cancelled);
        if (!seen)
            keys.firstMs = packet.dts;
        seen = true;
        if (packet.dts > keys.lastMs)
            keys.lastMs = packet.dts;
        // A key frame cut short by the end of the file would not decode.
        if (packet.key && !packet.cut()) {
            keys.frames.push_back({packet.dts, packet.cts, reader.position(), packet.size});
            if (limit.fromMs >= 0 && keys.frames.back().pts() >= limit.fromMs &&
                ++past >= limit.count)
                break;
        }
        meter.Update(reader.position());
    }
    if (reader.failed())
        return ReadFailure(file.errorNumber());
    if (keys.frames.empty())
        return JobFailure(JobStatus::NothingToCopy,
                          seen ? "the video has no whole key frame" : "the file has no video");
    keys.codec = reader.videoCodec();
    keys.config = reader.videoConfig();
    return {};
}

JobResult KeyFramesFromTags(FlvFileReader& file, const std::vector<KeyFrameTag>& tags,
                            VideoKeyFrames& keys, const JobControl& control)
{
    // The start: the codec, its set-up data and the first key frame.
    JobResult r = FindVideoKeyFrames(file, keys, control, {0, 1});
    if (!r.ok())
        return r;
    keys.frames.clear();
    const bool vp6 = !keys.codec.enhanced() &&
                     (keys.codec.codecId == kCodecVp6 || keys.codec.codecId == kCodecVp6Alpha);
    for (const KeyFrameTag& tag : tags) {
        if (control.Cancelled())
            return JobFailure(JobStatus::Cancelled);
        // The tag's header, then the longest video header (enhanced, a
        // FourCC and a composition time).
        std::uint8_t b[11 + 8];
        const ssize_t got = ::pread(file.fd(), b, sizeof b, static_cast<off_t>(tag.offset));
        TagHeader header;
        VideoTagHeader video;
        if (got < 11 || ParseTagHeader(b, 11, header) != 11 || (header.tagType & 0x1F) != kTagVideo)
            continue;
        const std::size_t inBody =
            std::min<std::size_t>(static_cast<std::size_t>(got) - 11, header.dataSize);
        const std::size_t used = ParseVideoTagHeader(b + 11, inBody, video);
        if (used == 0 || used > inBody || !video.picture ||
            !(VideoCodecKey::Of(video) == keys.codec))
            continue;
        const std::size_t skip = used + (vp6 ? 1 : 0);
        if (header.dataSize <= skip || tag.offset + 11 + header.dataSize > keys.fileSize)
            continue;
        keys.frames.push_back({header.timestamp, video.compositionTime, tag.offset + 11 + skip,
                               static_cast<std::uint32_t>(header.dataSize - skip)});
        if (header.timestamp > keys.lastMs)
            keys.lastMs = header.timestamp;
    }
    if (keys.frames.empty())
        return JobFailure(JobStatus::NothingToCopy, "the video has no whole key frame");
    return {};
}

bool LastMediaTime(const FlvFileReader& file, std::uint32_t& ms)
{
    const std::uint64_t size = file.Size();
    std::uint64_t end = size; // just after a PreviousTagSize
    // Trailing script tags (cue points, a late onMetaData) are passed; a
    // few dozen at most, so a file of nothing else ends the search quickly.
    for (int step = 0; step < 64 && end >= 13 + 15; ++step) {
        std::uint8_t b[11];
        if (::pread(file.fd(), b, 4, static_cast<off_t>(end - 4)) != 4)
            return false;
        const std::uint64_t tagSize = ReadU32(b);
        if (tagSize < 11 || tagSize > end - 4 - 13)
            return false;
        const std::uint64_t at = end - 4 - tagSize;
        if (::pread(file.fd(), b, 11, static_cast<off_t>(at)) != 11 ||
            ReadU24(b + 1) + 11 != tagSize)
            return false;
        const unsigned type = b[0] & 0x1F;
        if (type == 8 || type == 9) {
            ms = ReadU24(b + 4) | std::uint32_t{b[7]} << 24;
            return true;
        }
        if (type != 18)
            return false;
        end = at;
    }
    return false;
}

bool ReadKeyFrame(const FlvFileReader& file, const KeyFrame& key, std::vector<std::uint8_t>& bytes)
{
    bytes.resize(key.size);
    std::size_t done = 0;
    while (done < key.size) {
        ssize_t n = ::pread(file.fd(), bytes.data() + done, key.size - done,
                            static_cast<off_t>(key.offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace flv::media
