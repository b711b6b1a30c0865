// Bytes in memory as a source for the tag walk: what the fuzzers and tests
// scan and extract from.
#pragma once

#include "flv/io/FlvByteSource.h"

namespace flv {

class FlvMemorySource final : public FlvByteSource
{
public:
    FlvMemorySource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::size_t Read(std::uint8_t* dst, std::size_t n) override;
    const std::uint8_t* View(std::size_t n) override;
    void Skip(std::uint64_t n) override;
    void SeekTo(std::uint64_t offset) override { m_pos = offset; }
    std::uint64_t Size() const override { return m_size; }
    bool Failed() const override { return false; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::uint64_t m_pos = 0;
};

} // namespace flv
