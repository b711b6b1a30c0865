// A source that knows where it is: wraps another source and counts the
// position, so a walk can tell how much of a tag's body the file still
// holds (a cut download) and how far it has come (progress).
#pragma once

#include "flv/io/FlvByteSource.h"

namespace flv {

class FlvPositionSource final : public FlvByteSource
{
public:
    explicit FlvPositionSource(FlvByteSource& inner) : m_inner(inner) {}

    std::size_t Read(std::uint8_t* dst, std::size_t n) override;
    const std::uint8_t* View(std::size_t n) override;
    void Skip(std::uint64_t n) override;
    void SeekTo(std::uint64_t offset) override;
    std::uint64_t Size() const override { return m_inner.Size(); }
    bool Failed() const override { return m_inner.Failed(); }

    std::uint64_t Position() const { return m_position; }
    // How many of the next n bytes the data still holds.
    std::uint64_t Present(std::uint64_t n) const;

private:
    FlvByteSource& m_inner;
    std::uint64_t m_position = 0;
};

} // namespace flv
