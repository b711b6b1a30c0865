// The mended timeline: the time each kept tag gets in the repaired copy and
// in every copy made from it, so that fix and the copies move the same tags
// by the same amounts.
//
// Only real breaks are mended. A track's time that goes back is one. A jump
// of more than 10 s is one unless the other track is there too: its next
// tag, looked up ahead in the file, is within 10 s of the new time (or
// there is none). A sparse track (a
// slide show, video that pauses under continuing audio, one track alone)
// and two tracks that jump together keep their times. A break is set to
// follow the tag before it by the track's last step; when the next one is
// out of line too, the track's timeline itself moved and every later tag
// of it moves with it (of both tracks when both went back together). After
// a second file's header (files joined by `cat`) the times continue after
// the end of what came before. No time is kept past 24.8 days (2^31 ms),
// where players' signed times turn negative: a jump there is a break, and
// a track that starts there starts where the other one stands.
#pragma once

#include "flv/container/FlvTagChain.h"
#include "flv/io/FlvByteSource.h"

#include <cstdint>
#include <optional>

namespace flv {

class FlvTimeline
{
public:
    static constexpr std::uint32_t kLargestStep = 10000; // ms a track may move alone
    // Tags looked at ahead for the other track's next one.
    static constexpr int kLookAhead = 64;

    enum class Track
    {
        Audio,
        Video,
        Other, // script data: follows the timeline, never decides it
    };
    enum class Move
    {
        InLine,
        Back,      // went back: mended
        Jump,      // jumped alone while the other track went on: mended
        JumpKept,  // jumped with the other track, or where it had nothing: kept
        Continued, // the first tag after a second file's header
        Apart,     // started past the edge: set beside the other track
    };
    struct Placed
    {
        std::uint32_t ms = 0;
        Move move = Move::InLine;
    };

    explicit FlvTimeline(FlvByteSource& source) : m_ahead(source) {}

    // A kept tag of `track` stamped `raw`; `next` is where the tag after it
    // is due in the file, where the other track's next tag is looked for.
    Placed Place(Track track, std::uint32_t raw, std::uint64_t next);
    // A second file's header came: the tags after it continue after the
    // latest end so far.
    void Join() { m_joinPending = true; }
    // From the start again.
    void Reset();

    std::uint64_t breaksClosed() const { return m_moved; }
    std::uint64_t jumpsKept() const { return m_kept; }
    std::uint64_t joins() const { return m_joins; }
    std::uint64_t tracksSetBeside() const { return m_apart; }
    // How often Place read ahead in the source (and so moved it).
    std::uint64_t lookAheads() const { return m_looks; }

private:
    struct Line
    {
        bool hasOut = false;
        std::uint64_t lastOut = 0;
        std::uint64_t step = 0;
        std::int64_t shift = 0;   // this track's own, beside the timeline's
        bool strayBefore = false; // the last time was out of line
    };
    // The other track's next two times on the mended timeline, when they
    // come within kLookAhead tags and before another file's header.
    struct Ahead
    {
        std::optional<std::uint64_t> next;
        std::optional<std::uint64_t> after;
        std::optional<std::uint64_t> own; // the track's own next time
    };
    Ahead OtherNext(Track track, std::uint64_t next);
    std::uint64_t EndSoFar() const;

    FlvTagChain m_ahead;
    Line m_lines[2];
    std::int64_t m_shift = 0; // added to every timestamp from here on
    bool m_joinPending = false;
    std::uint64_t m_moved = 0;
    std::uint64_t m_kept = 0;
    std::uint64_t m_joins = 0;
    std::uint64_t m_apart = 0;
    std::uint64_t m_looks = 0;
};

} // namespace flv
