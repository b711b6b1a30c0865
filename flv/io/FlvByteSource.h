// Where the tag walk reads from: a file through FlvFileReader, or memory
// through FlvMemorySource (the fuzzers and tests), so both take one path.
#pragma once

#include <cstddef>
#include <cstdint>

namespace flv {

class FlvByteSource
{
public:
    virtual ~FlvByteSource() = default;

    // Copies up to n bytes from the current position and moves past them;
    // fewer only at the end of the data or after a read error.
    virtual std::size_t Read(std::uint8_t* dst, std::size_t n) = 0;
    // The next n bytes, moving past them, when they are at hand without a
    // refill; nullptr otherwise (then use Read). Valid until the next call.
    virtual const std::uint8_t* View(std::size_t n)
    {
        (void)n;
        return nullptr;
    }
    // Moves the position forward; it may go past the end.
    virtual void Skip(std::uint64_t n) = 0;
    virtual void SeekTo(std::uint64_t offset) = 0;
    // Length of the data when the source was opened, or where the data
    // was found to end since (a file cut while it is read).
    virtual std::uint64_t Size() const = 0;
    // A read failed for another reason than the end of the data.
    virtual bool Failed() const = 0;
};

} // namespace flv
