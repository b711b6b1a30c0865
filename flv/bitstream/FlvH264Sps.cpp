#include "flv/bitstream/FlvH264Sps.h"

#include "flv/bitstream/BitReader.h"
#include "flv/bitstream/FlvNalUnits.h"

namespace flv {

namespace {

constexpr std::size_t kMaxSps = 1024;

// delta_scale lies in -128..127; anything else is no SPS.
bool SkipScalingList(BitReader& bits, int count)
{
    int last = 8, next = 8;
    for (int j = 0; j < count && !bits.failed(); ++j) {
        if (next != 0) {
            const std::int32_t delta = bits.Se();
            if (delta < -128 || delta > 127)
                return false;
            next = (last + delta + 256) % 256;
        }
        last = next == 0 ? last : next;
    }
    return true;
}

bool HasChromaFormat(std::uint32_t profile)
{
    switch (profile) {
    case 100:
    case 110:
    case 122:
    case 244:
    case 44:
    case 83:
    case 86:
    case 118:
    case 128:
    case 138:
    case 139:
    case 134:
    case 135:
        return true;
    default:
        return false;
    }
}

// profile_idc with the constraint flags that refine it, as decoders name it.
const char* ProfileName(std::uint32_t profile, std::uint32_t constraints)
{
    const bool set1 = constraints & 0x40, set3 = constraints & 0x10;
    switch (profile) {
    case 66:
        return set1 ? "Constrained Baseline" : "Baseline";
    case 77:
        return "Main";
    case 88:
        return "Extended";
    case 100:
        return "High";
    case 110:
        return set3 ? "High 10 Intra" : "High 10";
    case 122:
        return set3 ? "High 4:2:2 Intra" : "High 4:2:2";
    case 244:
        return set3 ? "High 4:4:4 Intra" : "High 4:4:4 Predictive";
    case 44:
        return "CAVLC 4:4:4";
    case 118:
        return "Multiview High";
    case 128:
        return "Stereo High";
    default:
        return nullptr;
    }
}

} // namespace

std::size_t ParseH264Sps(const std::uint8_t* nal, std::size_t size, PictureSize& out)
{
    if (size < 4 || (nal[0] & 0x1F) != 7)
        return 0;
    std::uint8_t rbsp[kMaxSps];
    std::size_t length = RemoveEmulationPrevention(nal + 1, size - 1, rbsp, sizeof rbsp);
    BitReader bits(rbsp, length);

    const std::uint32_t profile = bits.Bits(8);
    const std::uint32_t constraints = bits.Bits(8);
    const std::uint32_t level = bits.Bits(8);
    bits.Ue(); // seq_parameter_set_id
    std::uint32_t chromaFormat = 1;
    std::uint32_t bitDepth = 8;
    bool separatePlanes = false;
    if (HasChromaFormat(profile)) {
        chromaFormat = bits.Ue();
        if (chromaFormat > 3)
            return 0;
        if (chromaFormat == 3)
            separatePlanes = bits.Flag();
        const std::uint32_t depthMinus8 = bits.Ue();
        bitDepth = depthMinus8 <= 6 ? depthMinus8 + 8 : 0; // 0: none a stream can have
        bits.Ue();                                         // bit_depth_chroma_minus8
        bits.Skip(1);                                      // qpprime_y_zero_transform_bypass_flag
        if (bits.Flag()) {
            for (int i = 0; i < (chromaFormat != 3 ? 8 : 12); ++i)
                if (bits.Flag() && !SkipScalingList(bits, i < 6 ? 16 : 64))
                    return 0;
        }
    }
    bits.Ue(); // log2_max_frame_num_minus4
    const std::uint32_t pocType = bits.Ue();
    if (pocType == 0) {
        bits.Ue();
    } else if (pocType == 1) {
        bits.Skip(1);
        bits.Se();
        bits.Se();
        std::uint32_t cycle = bits.Ue();
        if (cycle > 255)
            return 0;
        for (std::uint32_t i = 0; i < cycle; ++i)
            bits.Se();
    } else if (pocType > 2) {
        return 0;
    }
    bits.Ue();    // max_num_ref_frames
    bits.Skip(1); // gaps_in_frame_num_value_allowed_flag
    const std::uint32_t widthMbs = bits.Ue() + 1;
    const std::uint32_t heightUnits = bits.Ue() + 1;
    const bool frameMbsOnly = bits.Flag();
    if (!frameMbsOnly)
        bits.Skip(1); // mb_adaptive_frame_field_flag
    bits.Skip(1);     // direct_8x8_inference_flag
    std::uint32_t crop[4] = {0, 0, 0, 0};
    if (bits.Flag())
        for (std::uint32_t& c : crop)
            c = bits.Ue();
    if (bits.failed() || widthMbs > 1024 || heightUnits > 1024)
        return 0;

    // Crop offsets count chroma samples (and field pairs in field coding).
    const int fieldFactor = frameMbsOnly ? 1 : 2;
    const int arrayType = separatePlanes ? 0 : static_cast<int>(chromaFormat);
    const int unitX = arrayType == 1 || arrayType == 2 ? 2 : 1;
    const int unitY = (arrayType == 1 ? 2 : 1) * fieldFactor;
    const std::int64_t width =
        std::int64_t{widthMbs} * 16 - std::int64_t{unitX} * (std::int64_t{crop[0]} + crop[1]);
    const std::int64_t height = std::int64_t{heightUnits} * 16 * fieldFactor -
                                std::int64_t{unitY} * (std::int64_t{crop[2]} + crop[3]);
    if (width <= 0 || height <= 0)
        return 0;
    out = PictureSize{};
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.profile = ProfileName(profile, constraints);
    // Level 1b: level_idc 11 with constraint_set3 in the first three
    // profiles, or 9.
    out.level1b = level == 9 || (level == 11 && (constraints & 0x10) &&
                                 (profile == 66 || profile == 77 || profile == 88));
    out.level10 = out.level1b ? 0 : static_cast<int>(level);
    out.chromaFormat = static_cast<int>(chromaFormat);
    out.bitDepth = static_cast<int>(bitDepth);
    if (bits.Flag()) // vui_parameters_present_flag
        ReadVuiSampleAspect(bits, out);
    return size;
}

std::size_t ParseAvcConfiguration(const std::uint8_t* data, std::size_t size, PictureSize& out,
                                  unsigned& lengthSize)
{
    if (size < 7 || data[0] != 1)
        return 0;
    lengthSize = (data[4] & 3) + 1u;
    std::size_t at = 6;
    return ParseNalArray(data, size, at, data[5] & 0x1F, ParseH264Sps, out);
}

bool FindH264SpsInSample(const std::uint8_t* data, std::size_t size, unsigned lengthSize,
                         PictureSize& out)
{
    // ParseH264Sps passes over the units of other types.
    return FindSpsInSample(data, size, lengthSize, ParseH264Sps, out);
}

} // namespace flv
