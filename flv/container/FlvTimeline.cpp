#include "flv/container/FlvTimeline.h"

namespace flv {

namespace {

constexpr std::int64_t kLatest = 0xFFFFFFFF;
// Past 2^31 ms (24.8 days) a player's signed times turn negative: no
// recording gets there, only damage.
constexpr std::uint64_t kEdge = 0x80000000;

std::uint64_t Clamped(std::int64_t ms)
{
    return static_cast<std::uint64_t>(ms < 0 ? 0 : ms > kLatest ? kLatest : ms);
}

std::uint64_t Distance(std::uint64_t a, std::uint64_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

FlvTimeline::Ahead FlvTimeline::OtherNext(Track track, std::uint64_t next)
{
    Ahead ahead;
    ++m_looks;
    const unsigned wanted = track == Track::Audio ? kTagVideo : kTagAudio;
    const unsigned own = track == Track::Audio ? kTagAudio : kTagVideo;
    const Line& other = m_lines[track == Track::Audio ? 1 : 0];
    const Line& line = m_lines[track == Track::Audio ? 0 : 1];
    m_ahead.MoveTo(next);
    ChainItem item;
    for (int tags = 0; tags < kLookAhead && m_ahead.Next(item);) {
        if (item.kind == ChainItem::Kind::Gap) {
            if (item.secondFile)
                break;
            continue;
        }
        ++tags;
        if ((item.header.tagType & 0x20) || !item.complete)
            continue;
        if ((item.header.tagType & 0x1F) == own) {
            if (!ahead.own)
                ahead.own = Clamped(std::int64_t{item.header.timestamp} + m_shift + line.shift);
            if (ahead.after)
                break;
            continue;
        }
        if ((item.header.tagType & 0x1F) != wanted)
            continue;
        const std::uint64_t at =
            Clamped(std::int64_t{item.header.timestamp} + m_shift + other.shift);
        if (!ahead.next)
            ahead.next = at;
        else if (!ahead.after)
            ahead.after = at;
        if (ahead.after && ahead.own)
            break;
    }
    return ahead;
}

void FlvTimeline::Reset()
{
    for (Line& l : m_lines)
        l = Line{};
    m_shift = 0;
    m_joinPending = false;
    m_moved = m_kept = m_joins = m_apart = 0;
}

std::uint64_t FlvTimeline::EndSoFar() const
{
    std::uint64_t end = 0;
    for (const Line& l : m_lines)
        if (l.hasOut && l.lastOut + l.step > end)
            end = l.lastOut + l.step;
    return end;
}

FlvTimeline::Placed FlvTimeline::Place(Track track, std::uint32_t raw, std::uint64_t next)
{
    Placed placed;
    if (m_joinPending) {
        // The second file starts where the first ends; its tracks start
        // afresh, none of the first's mends carried over.
        m_joinPending = false;
        ++m_joins;
        m_shift = static_cast<std::int64_t>(EndSoFar()) - raw;
        for (Line& l : m_lines) {
            l.shift = 0;
            l.strayBefore = false;
        }
        placed.move = Move::Continued;
    }
    if (track == Track::Other) {
        placed.ms = static_cast<std::uint32_t>(Clamped(std::int64_t{raw} + m_shift));
        return placed;
    }
    Line& line = m_lines[track == Track::Audio ? 0 : 1];
    const Line& otherLine = m_lines[track == Track::Audio ? 1 : 0];
    std::uint64_t out = Clamped(std::int64_t{raw} + m_shift + line.shift);
    if (!line.hasOut && out >= kEdge) {
        // A track that starts past the edge starts where the other one
        // stands, or at 0: beyond it players' times turn negative.
        const std::uint64_t start = otherLine.hasOut ? otherLine.lastOut : 0;
        line.shift = static_cast<std::int64_t>(start) - raw - m_shift;
        out = start;
        ++m_apart;
        if (placed.move == Move::InLine)
            placed.move = Move::Apart;
    }
    const bool back = line.hasOut && out < line.lastOut;
    const bool jump = line.hasOut && !back && (out - line.lastOut > kLargestStep || out >= kEdge);
    if (!back && !jump) {
        if (line.hasOut)
            line.step = out - line.lastOut;
        line.hasOut = true;
        line.lastOut = out;
        line.strayBefore = false;
        placed.ms = static_cast<std::uint32_t>(out);
        return placed;
    }
    const Ahead ahead = OtherNext(track, next);
    const std::optional<std::uint64_t> other = ahead.next;
    // The other track is here too when its next tag is, and that is no
    // stray of its own (in line with it, or the one after is here too).
    const bool otherHere =
        other && Distance(*other, out) <= kLargestStep &&
        (!otherLine.hasOut ||
         (*other >= otherLine.lastOut && *other - otherLine.lastOut <= kLargestStep) ||
         !ahead.after || Distance(*ahead.after, out) <= kLargestStep);
    // A jump its own next tag comes back from is a stray.
    const bool comesBack = ahead.own && *ahead.own + kLargestStep < out;
    if (jump && out < kEdge && !comesBack && (!other || otherHere)) {
        // Sparse, or both tracks moved on: the times are the file's own.
        // Where the other's next is neither here nor where it was (a stray
        // of its own, set back in line in the copy), this one broke too.
        ++m_kept;
        line.lastOut = out;
        line.strayBefore = false;
        placed.ms = static_cast<std::uint32_t>(out);
        if (placed.move == Move::InLine)
            placed.move = Move::JumpKept;
        return placed;
    }
    // A break: this tag follows the one before it. A single stray time
    // stops there; only when the next is out of line too has the track's
    // timeline moved, and then it moves back into line as a whole.
    const std::uint64_t mended = Clamped(static_cast<std::int64_t>(line.lastOut + line.step));
    if (line.strayBefore) {
        // Both tracks went back together (the other's next is nearer this
        // one's new time than its own last): the whole timeline moves.
        const bool together = back && (!other || !otherLine.hasOut ||
                                       Distance(*other, out) < Distance(*other, otherLine.lastOut));
        if (together)
            m_shift = static_cast<std::int64_t>(mended) - raw - line.shift;
        else
            line.shift = static_cast<std::int64_t>(mended) - raw - m_shift;
    } else {
        ++m_moved;
    }
    line.strayBefore = !line.strayBefore;
    line.lastOut = mended;
    placed.ms = static_cast<std::uint32_t>(mended);
    if (placed.move == Move::InLine)
        placed.move = back ? Move::Back : Move::Jump;
    return placed;
}

} // namespace flv
