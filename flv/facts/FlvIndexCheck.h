// Whether a declared keyframes index points at key frames: each position
// must be the offset of a video tag header whose frame is a key frame. The
// file's key frames are given in file order and matched against the sorted
// positions as they come, so nothing of the file is kept.
#pragma once

#include "flv/container/FlvMetaData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace flv {

struct IndexCheckResult
{
    std::uint64_t entries = 0;     // positions declared
    std::uint64_t atKeyFrames = 0; // of them, at a key frame tag
    std::uint64_t elsewhere() const { return entries - atKeyFrames; }
};

class FlvIndexCheck
{
public:
    void Begin(const KeyframeIndex& index);
    // The offset of a key frame tag; offsets must come in increasing order.
    void KeyFrame(std::uint64_t offset);
    const IndexCheckResult& result() const { return m_result; }

private:
    std::vector<std::uint64_t> m_positions; // sorted; offsets that no tag can have are dropped
    std::size_t m_next = 0;
    IndexCheckResult m_result;
};

} // namespace flv
