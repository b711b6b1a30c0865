// The codec header parsers and the metadata reader on any bytes: no crash,
// no read outside the buffer, and results that stay within what the bytes
// can say.
#include "flv/bitstream/FlvAv1Header.h"
#include "flv/bitstream/FlvAvcConfig.h"
#include "flv/bitstream/FlvH264Sps.h"
#include "flv/bitstream/FlvHevcSps.h"
#include "flv/bitstream/FlvScreenVideoHeader.h"
#include "flv/bitstream/FlvSorensonHeader.h"
#include "flv/bitstream/FlvVp6Header.h"
#include "flv/container/FlvMetaData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

void ExpectSane(std::size_t used, std::size_t size, const flv::PictureSize& p)
{
    if (used > size)
        __builtin_trap();
    if (used && (p.width <= 0 || p.height <= 0 || p.width > 65536 || p.height > 65536 ||
                 p.sarWidth <= 0 || p.sarHeight <= 0))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    flv::PictureSize p;
    unsigned lengthSize = 0;
    ExpectSane(flv::ParseSorensonPictureHeader(data, size, p = {}), size, p);
    ExpectSane(flv::ParseScreenVideoHeader(data, size, p = {}), size, p);
    ExpectSane(flv::ParseVp6Header(data, size, false, p = {}), size, p);
    ExpectSane(flv::ParseVp6Header(data, size, true, p = {}), size, p);
    ExpectSane(flv::ParseH264Sps(data, size, p = {}), size, p);
    ExpectSane(flv::ParseAvcConfiguration(data, size, p = {}, lengthSize), size, p);
    ExpectSane(flv::ParseHevcSps(data, size, p = {}), size, p);
    ExpectSane(flv::ParseHevcConfiguration(data, size, p = {}, lengthSize), size, p);
    ExpectSane(flv::ParseAv1Configuration(data, size, p = {}), size, p);
    if (flv::FindH264SpsInSample(data, size, 4, p = {}) ||
        flv::FindHevcSpsInSample(data, size, 2, p = {}) ||
        flv::FindAv1SequenceHeader(data, size, p = {}))
        ExpectSane(1, size, p);

    flv::FlvMetaData m;
    flv::ParseOnMetaData(data, size, m);
    std::size_t kept = 0;
    for (const auto& property : m.properties)
        kept += property.name.size() + property.value.size();
    if (kept > size || m.keyframes.filepositions.size() > size / 9 ||
        m.keyframes.times.size() > size / 9)
        __builtin_trap();

    // The configuration an exact cut rewrites: what it writes reads back the
    // same, and the units it finds are within the bytes.
    if (std::optional<flv::AvcConfig> c = flv::ParseAvcConfig(data, size)) {
        const std::vector<std::uint8_t> again = flv::AvcConfigBytes(*c);
        std::optional<flv::AvcConfig> d = flv::ParseAvcConfig(again.data(), again.size());
        if (!d || d->sps != c->sps || d->pps != c->pps || d->rest != c->rest ||
            again.size() != size)
            __builtin_trap();
        if (std::optional<unsigned> id = flv::FreeParameterSetId(*c); id && *id >= 32)
            __builtin_trap();
    }
    std::size_t units = 0;
    for (const flv::NalUnit& u : flv::SplitNalUnits(data, size))
        units += u.size();
    if (units > size)
        __builtin_trap();
    return 0;
}
