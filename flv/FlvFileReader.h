// Buffered positioned reads of one file. The scan touches only tag headers,
// so forward skips that land inside the buffer cost nothing and a skip past
// it costs one pread at the new place; reads of a buffer's size or more go
// straight into the caller's memory.
#pragma once

#include "FlvByteSource.h"

#include <memory>
#include <string>

namespace flv {

class FlvFileReader final : public FlvByteSource
{
public:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    FlvFileReader() = default;
    ~FlvFileReader() override;
    FlvFileReader(const FlvFileReader&) = delete;
    FlvFileReader& operator=(const FlvFileReader&) = delete;

    // Opens path for reading; false with errno set when it cannot be.
    bool Open(const std::string& path);
    void Close();
    int fd() const { return m_fd; }

    std::size_t Read(std::uint8_t* dst, std::size_t n) override;
    void Skip(std::uint64_t n) override;
    void SeekTo(std::uint64_t offset) override { m_pos = offset; }
    std::uint64_t Size() const override { return m_size; }
    bool Failed() const override { return m_failed; }
    int errorNumber() const { return m_errorNumber; }

private:
    // Reads up to n bytes at offset; the count, 0 at the end or on error.
    std::size_t ReadAt(std::uint8_t* dst, std::size_t n, std::uint64_t offset);
    bool Fill();

    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_pos = 0;
    bool m_failed = false;
    int m_errorNumber = 0;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::uint64_t m_bufferStart = 0; // file offset of m_buffer[0]
    std::size_t m_bufferLength = 0;
};

} // namespace flv
