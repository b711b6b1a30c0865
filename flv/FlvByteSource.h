// Where the tag walk reads from: a file through FlvFileReader, or memory
// through FlvMemorySource (the fuzzers and tests), so both take one path.
#pragma once

#include <cstddef>
#include <cstdint>

namespace flv {

inline constexpr std::uint64_t kLendChunk = 2 * 1024 * 1024;

class FlvByteSource
{
public:
    virtual ~FlvByteSource() = default;

    // Copies up to n bytes from the current position and moves past them;
    // fewer only at the end of the data or after a read error.
    virtual std::size_t Read(std::uint8_t* dst, std::size_t n) = 0;
    // The next n bytes in place, moving past them, when they are at hand
    // without a copy or a refill; nullptr otherwise (then use Read).
    virtual const std::uint8_t* View(std::size_t n)
    {
        (void)n;
        return nullptr;
    }
    // Up to n bytes from the current position lent in place without moving:
    // the count (fewer only at the end of the data) with data set, or 0 when
    // the source cannot lend (then use Read). Lent bytes stay valid while the
    // source is open; a borrower keeps them only while the walk stays in the
    // kLendChunk-aligned chunk where they end, since the source may drop
    // chunks it has left from memory (reaching them again costs page faults).
    virtual std::size_t Lend(std::size_t n, const std::uint8_t*& data)
    {
        (void)n;
        data = nullptr;
        return 0;
    }
    // Moves the position forward; it may go past the end.
    virtual void Skip(std::uint64_t n) = 0;
    virtual void SeekTo(std::uint64_t offset) = 0;
    virtual std::uint64_t Position() const = 0;
    // Length of the data when the source was opened.
    virtual std::uint64_t Size() const = 0;
    // A read failed for another reason than the end of the data.
    virtual bool Failed() const = 0;
};

} // namespace flv
