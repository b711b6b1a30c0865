// The key frames of an FLV file's video, found with our own walk (so a cut
// or damaged file gets its pictures too): where each one's payload lies,
// its times, and what its decoder needs (the codec and its sequence
// header). Pictures are then read straight from those offsets, so only the
// key frames that are shown are ever read past their headers.
#pragma once

#include "flv/container/FlvMediaReader.h"
#include "flv/io/FlvFileReader.h"
#include "flv/jobs/FlvJob.h"

#include <cstdint>
#include <string>
#include <vector>

namespace flv::media {

struct KeyFrame
{
    std::uint32_t dts = 0;    // milliseconds
    std::int32_t cts = 0;     // composition offset
    std::uint64_t offset = 0; // of the payload in the file
    std::uint32_t size = 0;
    std::int64_t pts() const { return std::int64_t{dts} + cts; }
};

struct VideoKeyFrames
{
    VideoCodecKey codec;
    std::vector<std::uint8_t> config;
    std::vector<KeyFrame> frames; // in file order
    std::uint32_t firstMs = 0;    // of the video's first and last packets
    std::uint32_t lastMs = 0;
    std::uint64_t fileSize = 0;

    // The key frame whose picture time is nearest ms; frames must not be empty.
    std::size_t Nearest(std::int64_t ms) const;
};

// Where a walk may stop: once `count` key frames at or after `fromMs` are
// found (a picture needs only a few; the rest of the file is not read).
struct KeyFrameLimit
{
    std::int64_t fromMs = -1; // -1: the whole file
    std::size_t count = 0;
};

// Walks the file open in file; NothingToCopy when it holds no key frame that
// a decoder could start from.
JobResult FindVideoKeyFrames(FlvFileReader& file, VideoKeyFrames& keys, const JobControl& control,
                             const KeyFrameLimit& limit = {});

// Where a key frame's tag lies (its header's offset) and its timestamp, as
// another walk of the file found them.
struct KeyFrameTag
{
    std::uint64_t offset = 0;
    std::uint32_t timestamp = 0;
};

// The key frames of a file another walk has listed already (a sound file's
// tags stand where that walk found them): the codec and its sequence header
// from a walk of the file's start up to its first key frame, each key
// frame's payload from its own tag's header. A tag that is no key frame of
// that codec is passed; NothingToCopy when none is.
JobResult KeyFramesFromTags(FlvFileReader& file, const std::vector<KeyFrameTag>& tags,
                            VideoKeyFrames& keys, const JobControl& control);

// The time of the file's last audio or video tag, read backwards from its
// end through the PreviousTagSize chain (past trailing script tags); false
// when the end is not a sound tag (a cut file), and the whole walk must
// tell.
bool LastMediaTime(const FlvFileReader& file, std::uint32_t& ms);

// The payload of a key frame, read at its offset; false when the file no
// longer holds it.
bool ReadKeyFrame(const FlvFileReader& file, const KeyFrame& key, std::vector<std::uint8_t>& bytes);

} // namespace flv::media
