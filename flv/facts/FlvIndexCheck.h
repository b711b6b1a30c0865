// Whether a declared keyframes index points at key frames: each position
// must be the offset of a video tag header whose frame is a key frame. The
// file's key frames are given in file order and matched against the sorted
// positions as they come, so nothing of the file is kept.
#pragma once

#include "flv/container/FlvMetaData.h"
#include "flv/io/FlvByteSource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flv {

struct IndexCheckResult
{
    std::uint64_t entries = 0;     // positions declared
    std::uint64_t atKeyFrames = 0; // of them, at a key frame tag
    std::uint64_t pastEnd = 0;     // of them, at or past the end of the file (a cut one)
    std::uint64_t elsewhere() const { return entries - atKeyFrames - pastEnd; }
};

// Fed by every walk that measures a file, the scan and the check alike.
class FlvIndexCheck
{
public:
    // The offset of a key frame tag, in file order, before or after Begin.
    void KeyFrame(std::uint64_t offset);
    // The index declared by the metadata tag at metaDataOffset. Key frames
    // that came before that tag are found again by a walk of source up to
    // it, which moves the source: a walk of its own goes on with Resume().
    void Begin(const KeyframeIndex& index, FlvByteSource& source, std::uint64_t metaDataOffset);
    // Once the walk is over: the positions at or past the end of the file,
    // which no tag can be at, are counted apart from those that miss a tag.
    void Finish(std::uint64_t fileSize);
    const IndexCheckResult& result() const { return m_result; }

private:
    bool m_begun = false;
    std::uint64_t m_keyFramesBefore = 0;
    std::vector<std::uint64_t> m_positions; // sorted; offsets that no tag can have are dropped
    std::size_t m_next = 0;
    IndexCheckResult m_result;
};

} // namespace flv
