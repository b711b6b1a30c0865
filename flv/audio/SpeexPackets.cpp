#include "flv/audio/SpeexPackets.h"

#include "flv/bitstream/BitReader.h"

#include <algorithm>
#include <cstring>

namespace flv {

namespace {

void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Bits of a whole narrowband frame by sub-mode, its 5 header bits included.
constexpr int kNarrowbandBits[9] = {5, 43, 119, 160, 220, 300, 364, 492, 79};
// Bits of a wideband layer by sub-mode, its 4 header bits included; the
// sub-modes from 5 up do not exist.
constexpr int kWidebandBits[5] = {4, 36, 112, 192, 352};
// Bits after the 4-bit code of a standard in-band request.
constexpr int kInbandBits[16] = {1, 1, 4, 4, 4, 4, 4, 4, 8, 8, 16, 16, 32, 32, 64, 64};

} // namespace

std::vector<std::uint8_t> SpeexHeaderPacket(int framesPerPacket)
{
    std::vector<std::uint8_t> h(kSpeexHeaderSize, 0);
    std::memcpy(h.data(), "Speex   ", 8);
    std::memcpy(h.data() + 8, "1.2", 3); // speex_version, 20 bytes
    Put32(h.data() + 28, 1);             // speex_version_id
    Put32(h.data() + 32, kSpeexHeaderSize);
    Put32(h.data() + 36, kFlvSpeexRate);
    Put32(h.data() + 40, 1);           // wideband
    Put32(h.data() + 44, 4);           // mode_bitstream_version
    Put32(h.data() + 48, 1);           // channels
    Put32(h.data() + 52, 0xFFFFFFFFu); // bitrate unknown
    Put32(h.data() + 56, kSpeexWidebandFrameSamples);
    Put32(h.data() + 60, 0); // vbr
    Put32(h.data() + 64, static_cast<std::uint32_t>(framesPerPacket));
    Put32(h.data() + 68, 0); // extra_headers
    return h;
}

std::vector<std::uint8_t> SpeexCommentPacket(const std::string& vendor)
{
    std::vector<std::uint8_t> c(8 + vendor.size(), 0);
    Put32(c.data(), static_cast<std::uint32_t>(vendor.size()));
    std::memcpy(c.data() + 4, vendor.data(), vendor.size());
    Put32(c.data() + 4 + vendor.size(), 0); // no user comments
    return c;
}

namespace {

// Walks a packet; the bit positions where frames start, and where the data
// ends (at a terminator or the last whole bit). False for what is not Speex.
bool FrameStarts(const std::uint8_t* data, std::size_t size, std::vector<std::size_t>& starts,
                 std::size_t& end)
{
    BitReader bits(data, size);
    const std::size_t total = size * 8;
    starts.clear();
    end = total;
    while (bits.bitsLeft() >= 5) {
        const std::size_t at = bits.position();
        if (bits.Flag()) { // a wideband layer of the frame before
            const std::uint32_t mode = bits.Bits(3);
            if (bits.failed() || mode >= 5)
                break;
            bits.Skip(kWidebandBits[mode] - 4);
            if (bits.failed())
                break;
            continue;
        }
        const std::uint32_t v = bits.Bits(4);
        if (v == 15) { // terminator
            end = at;
            break;
        }
        if (v == 14) {
            const std::uint32_t code = bits.Bits(4);
            if (!bits.failed())
                bits.Skip(kInbandBits[code]);
        } else if (v == 13) {
            bits.Skip(bits.Bits(5) * 8);
        } else if (v > 8) {
            starts.clear();
            return false;
        } else {
            bits.Skip(kNarrowbandBits[v] - 5);
            if (!bits.failed())
                starts.push_back(at);
        }
        if (bits.failed())
            break;
        end = bits.position();
    }
    return true;
}

} // namespace

int CountSpeexFrames(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::size_t> starts;
    std::size_t end = 0;
    return FrameStarts(data, size, starts, end) ? static_cast<int>(starts.size()) : 0;
}

std::vector<std::vector<std::uint8_t>> SplitSpeexFrames(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::size_t> starts;
    std::size_t end = 0;
    std::vector<std::vector<std::uint8_t>> frames;
    if (!FrameStarts(data, size, starts, end))
        return frames;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t from = starts[i];
        const std::size_t to = i + 1 < starts.size() ? starts[i + 1] : std::max(end, from);
        std::vector<std::uint8_t> frame((to - from + 7) / 8, 0);
        for (std::size_t bit = from; bit < to; ++bit)
            if ((data[bit / 8] >> (7 - bit % 8)) & 1)
                frame[(bit - from) / 8] |= static_cast<std::uint8_t>(0x80 >> ((bit - from) % 8));
        // The encoder's closing: a 0 bit, then 1 bits up to the byte's end.
        const std::size_t used = (to - from) % 8;
        if (used != 0)
            frame.back() |= static_cast<std::uint8_t>((1u << (7 - used)) - 1);
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace flv
