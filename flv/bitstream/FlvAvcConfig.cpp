#include "flv/bitstream/FlvAvcConfig.h"

#include "flv/bitstream/BitReader.h"
#include "flv/bitstream/FlvNalUnits.h"

#include <algorithm>

namespace flv {

namespace {

constexpr unsigned kNalSps = 7;
constexpr unsigned kNalPps = 8;
constexpr unsigned kNalDelimiter = 9;
constexpr unsigned kMostIds = 32;

bool ReadNalList(const std::uint8_t* data, std::size_t size, std::size_t& at, unsigned count,
                 std::vector<NalUnit>& out)
{
    for (unsigned k = 0; k < count; ++k) {
        if (size - at < 2)
            return false;
        const std::size_t n = std::size_t{data[at]} << 8 | data[at + 1];
        at += 2;
        if (n == 0 || size - at < n)
            return false;
        out.emplace_back(data + at, data + at + n);
        at += n;
    }
    return true;
}

void PutNalList(const std::vector<NalUnit>& units, std::vector<std::uint8_t>& out)
{
    for (const NalUnit& u : units) {
        out.push_back(static_cast<std::uint8_t>(u.size() >> 8));
        out.push_back(static_cast<std::uint8_t>(u.size()));
        out.insert(out.end(), u.begin(), u.end());
    }
}

// The first ue(v) after `skip` bytes of a NAL unit, emulation prevention
// bytes taken out (the ids sit in the first few bytes).
std::optional<unsigned> IdAfter(const NalUnit& nal, std::size_t skip, unsigned type)
{
    if (nal.size() <= skip || (nal[0] & 0x1F) != type)
        return std::nullopt;
    std::uint8_t clean[16];
    const std::size_t n = RemoveEmulationPrevention(
        nal.data() + 1, std::min<std::size_t>(nal.size() - 1, 16), clean, sizeof clean);
    if (n < skip)
        return std::nullopt;
    BitReader bits(clean + (skip - 1), n - (skip - 1));
    const std::uint32_t id = bits.Ue();
    if (bits.failed() || id >= kMostIds)
        return std::nullopt;
    return id;
}

} // namespace

std::optional<AvcConfig> ParseAvcConfig(const std::uint8_t* data, std::size_t size)
{
    if (size < 7 || data[0] != 1)
        return std::nullopt;
    AvcConfig c;
    c.profile = data[1];
    c.compatibility = data[2];
    c.level = data[3];
    c.lengthSize = (data[4] & 3) + 1u;
    std::size_t at = 6;
    if (!ReadNalList(data, size, at, data[5] & 0x1F, c.sps) || at >= size)
        return std::nullopt;
    const unsigned ppsCount = data[at++];
    if (!ReadNalList(data, size, at, ppsCount, c.pps))
        return std::nullopt;
    c.rest.assign(data + at, data + size);
    return c;
}

std::vector<std::uint8_t> AvcConfigBytes(const AvcConfig& c)
{
    std::vector<std::uint8_t> out{1,
                                  c.profile,
                                  c.compatibility,
                                  c.level,
                                  static_cast<std::uint8_t>(0xFC | (c.lengthSize - 1)),
                                  static_cast<std::uint8_t>(0xE0 | c.sps.size())};
    PutNalList(c.sps, out);
    out.push_back(static_cast<std::uint8_t>(c.pps.size()));
    PutNalList(c.pps, out);
    out.insert(out.end(), c.rest.begin(), c.rest.end());
    return out;
}

// After the header byte, profile_idc, the constraint flags and level_idc.
std::optional<unsigned> SpsId(const NalUnit& sps)
{
    return IdAfter(sps, 4, kNalSps);
}

std::optional<unsigned> PpsId(const NalUnit& pps)
{
    return IdAfter(pps, 1, kNalPps);
}

std::optional<unsigned> FreeParameterSetId(const AvcConfig& config)
{
    bool used[kMostIds] = {};
    for (const NalUnit& u : config.sps)
        if (std::optional<unsigned> id = SpsId(u))
            used[*id] = true;
    for (const NalUnit& u : config.pps)
        if (std::optional<unsigned> id = PpsId(u))
            used[*id] = true;
    for (unsigned id = 0; id < kMostIds; ++id)
        if (!used[id])
            return id;
    return std::nullopt;
}

std::vector<NalUnit> SplitNalUnits(const std::uint8_t* data, std::size_t size)
{
    std::vector<NalUnit> units;
    const bool annexB = size >= 3 && data[0] == 0 && data[1] == 0 &&
                        (data[2] == 1 || (size >= 4 && data[2] == 0 && data[3] == 1));
    if (!annexB) {
        const std::uint8_t* at = data;
        const std::uint8_t* nal = nullptr;
        std::size_t n = 0;
        while (NextNalUnit(at, data + size, 4, nal, n))
            units.emplace_back(nal, nal + n);
        return units;
    }
    // Each unit runs to the next start code; the zeros before one (a
    // 4-byte start code, trailing zeros) belong to no unit.
    constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t start = kNone;
    std::size_t i = 0;
    auto close = [&](std::size_t end) {
        while (end > start && data[end - 1] == 0)
            --end;
        if (end > start)
            units.emplace_back(data + start, data + end);
    };
    while (i + 2 < size) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            if (start != kNone)
                close(i);
            i += 3;
            start = i;
        } else {
            ++i;
        }
    }
    if (start != kNone)
        close(size);
    return units;
}

std::vector<std::uint8_t> SampleOf(const std::vector<NalUnit>& units, unsigned lengthSize)
{
    std::vector<std::uint8_t> out;
    for (const NalUnit& u : units) {
        if (u.empty())
            continue;
        const unsigned type = u[0] & 0x1F;
        if (type == kNalSps || type == kNalPps || type == kNalDelimiter)
            continue;
        if (lengthSize < 4 && u.size() >> (8 * lengthSize) != 0)
            return {};
        for (unsigned k = lengthSize; k-- > 0;)
            out.push_back(static_cast<std::uint8_t>(u.size() >> (8 * k)));
        out.insert(out.end(), u.begin(), u.end());
    }
    return out;
}

} // namespace flv
