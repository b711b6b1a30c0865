// Timestamps for audio frames of known length. FLV stamps each tag to the
// millisecond, which would give frames of uneven length in a container
// that counts samples; frames are stamped by counting samples instead, and
// the count follows the tags only where they leave a real gap (more than
// kTolerance), so sound stays with the picture across a pause.
#pragma once

#include <cstdint>

namespace flv::media {

class AudioClock
{
public:
    static constexpr std::int64_t kToleranceMs = 100;

    explicit AudioClock(int rate) : m_rate(rate) {}

    // The start, in samples, of a frame of `samples` samples; tagMs is the
    // time of the tag it begins in, or -1 when it begins inside the data of
    // a tag already stamped.
    std::int64_t Stamp(std::int64_t tagMs, std::int64_t samples)
    {
        std::int64_t at = m_next;
        if (tagMs >= 0) {
            std::int64_t tagged = tagMs * m_rate / 1000;
            if (!m_started || tagged - m_next > kToleranceMs * m_rate / 1000)
                at = tagged;
        }
        m_started = true;
        m_next = at + samples;
        return at;
    }
    int rate() const { return m_rate; }
    std::int64_t next() const { return m_next; }

private:
    int m_rate;
    bool m_started = false;
    std::int64_t m_next = 0;
};

} // namespace flv::media
