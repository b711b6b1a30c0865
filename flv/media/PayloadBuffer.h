// One tag's payload as an AVPacket, in a buffer kept from packet to packet:
// the muxers copy what they are given at once (av_write_frame), so no
// packet needs memory of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace flv::media {

class PayloadBuffer
{
public:
    // Reads up to n bytes into dst; how many came.
    using Reader = std::function<std::size_t(std::uint8_t* dst, std::size_t n)>;

    PayloadBuffer();
    ~PayloadBuffer();
    PayloadBuffer(const PayloadBuffer&) = delete;
    PayloadBuffer& operator=(const PayloadBuffer&) = delete;

    // A packet of size bytes from read, with no timestamps yet; null when
    // fewer came (the file changed while it was read).
    AVPacket* Fill(std::size_t size, const Reader& read);
    // A packet over bytes that stay someone else's for as long as it is used.
    AVPacket* Wrap(const std::uint8_t* data, std::size_t size);

private:
    AVPacket* m_packet = nullptr;
    std::vector<std::uint8_t> m_bytes;
};

} // namespace flv::media
