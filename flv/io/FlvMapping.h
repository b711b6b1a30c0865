// A read-only mapping of a file that the file being cut cannot turn into a
// crash. Touching a mapped page past the end of a file that shrank (or one
// the disk cannot read) raises SIGBUS. The handler that the first mapping
// installs finds the page in one of these mappings, puts a page of zeros in
// its place and marks the mapping faulted; the access then completes, and
// the reader that owns the mapping sees the mark and reads the rest through
// calls that cannot fault. A SIGBUS anywhere else goes on to the handler
// that was there before, so a program that handles its own keeps doing so.
#pragma once

#include <atomic>
#include <cstdint>

namespace flv {

class FlvMapping
{
public:
    FlvMapping() = default;
    ~FlvMapping() { Unmap(); }
    FlvMapping(const FlvMapping&) = delete;
    FlvMapping& operator=(const FlvMapping&) = delete;

    // Maps the first length bytes of fd. False when the mapping could not be
    // guarded (SIGBUS blocked on this thread, its handler replaced by someone
    // else since, too many mappings at once) or mmap fails: then read the
    // file another way.
    bool Map(int fd, std::uint64_t length);
    void Unmap();

    const std::uint8_t* data() const { return m_data; }
    // A page could not be read since Map; such pages read as zeros. Call it
    // after the accesses it is to vouch for.
    bool faulted() const
    {
        // The handler runs inside the accesses just made: keep the compiler
        // from moving them past this read.
        std::atomic_signal_fence(std::memory_order_seq_cst);
        return m_fault && m_fault->load(std::memory_order_relaxed) != 0;
    }

private:
    const std::uint8_t* m_data = nullptr;
    std::uint64_t m_length = 0;
    int m_slot = -1;
    const std::atomic<int>* m_fault = nullptr;
};

} // namespace flv
