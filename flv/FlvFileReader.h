// Buffered reads of one file for a forward walk that touches only tag
// headers. Forward skips that land inside the buffer cost nothing; a skip
// past it costs one pread of the next 64 KiB. Where tags are large, so that a
// buffer serves only a few headers, it maps a window of the file instead and
// touches only the pages that hold headers, copying nothing; the window is
// small and unmapped as the walk moves on, so memory stays bounded.
#pragma once

#include "FlvByteSource.h"

#include <memory>
#include <string>

namespace flv {

class FlvFileReader final : public FlvByteSource
{
public:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    static constexpr std::size_t kMapWindow = 2 * 1024 * 1024;

    FlvFileReader() = default;
    ~FlvFileReader() override;
    FlvFileReader(const FlvFileReader&) = delete;
    FlvFileReader& operator=(const FlvFileReader&) = delete;

    // Opens path for reading; false with errno set when it cannot be.
    bool Open(const std::string& path);
    void Close();
    int fd() const { return m_fd; }

    std::size_t Read(std::uint8_t* dst, std::size_t n) override;
    const std::uint8_t* View(std::size_t n) override;
    void Skip(std::uint64_t n) override;
    void SeekTo(std::uint64_t offset) override { m_pos = offset; }
    std::uint64_t Size() const override { return m_size; }
    bool Failed() const override { return m_failed; }
    // Whether the current window is a mapping (for tests and benchmarks).
    bool mapped() const { return m_mapping != nullptr; }
    int errorNumber() const { return m_errorNumber; }

private:
    // Reads up to n bytes at offset; the count, 0 at the end or on error.
    std::size_t ReadAt(std::uint8_t* dst, std::size_t n, std::uint64_t offset);
    bool Fill();
    bool FillBuffer();
    bool MapWindow();
    void Unmap();

    int m_fd = -1;
    std::uint64_t m_size = 0;
    std::uint64_t m_pos = 0;
    bool m_failed = false;
    int m_errorNumber = 0;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    void* m_mapping = nullptr;
    std::size_t m_mappingLength = 0;
    bool m_canMap = true;
    // What is readable now: the buffer or the mapped window.
    const std::uint8_t* m_data = nullptr;
    std::uint64_t m_dataStart = 0; // file offset of m_data[0]
    std::size_t m_dataLength = 0;
    std::size_t m_readsServed = 0; // header reads served by the current window
};

} // namespace flv
