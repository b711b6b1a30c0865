#include "flv/bitstream/FlvHevcSps.h"

#include "flv/bitstream/BitReader.h"
#include "flv/bitstream/FlvNalUnits.h"

namespace flv {

namespace {

constexpr std::size_t kMaxSps = 2048;
constexpr unsigned kSpsType = 33;
constexpr std::uint32_t kMaxRefPicSets = 64;
constexpr std::uint32_t kMaxDeltaPocs = 16;

unsigned NalType(const std::uint8_t* nal)
{
    return (nal[0] >> 1) & 0x3F;
}

struct GeneralProfile
{
    std::uint32_t profile = 0;
    std::uint32_t compatibility = 0; // bit 31 - j for profile j
    std::uint32_t level = 0;         // 30 times the level
};

const char* ProfileName(const GeneralProfile& general)
{
    static const char* const kNames[] = {nullptr, "Main", "Main 10", "Main Still Picture", "Rext"};
    std::uint32_t profile = general.profile;
    // A profile of 0 may still say which profiles it keeps to.
    for (std::uint32_t j = 1; profile == 0 && j <= 4; ++j)
        if (general.compatibility & (0x80000000u >> j))
            profile = j;
    return profile <= 4 ? kNames[profile] : nullptr;
}

void ReadProfileTierLevel(BitReader& bits, unsigned maxSubLayersMinus1, GeneralProfile& general)
{
    bits.Skip(3); // general_profile_space, general_tier_flag
    general.profile = bits.Bits(5);
    general.compatibility = bits.Bits(32);
    bits.Skip(48); // source and constraint flags
    general.level = bits.Bits(8);
    bool profilePresent[8] = {}, levelPresent[8] = {};
    for (unsigned i = 0; i < maxSubLayersMinus1; ++i) {
        profilePresent[i] = bits.Flag();
        levelPresent[i] = bits.Flag();
    }
    if (maxSubLayersMinus1 > 0)
        bits.Skip(2 * (8 - maxSubLayersMinus1));
    for (unsigned i = 0; i < maxSubLayersMinus1; ++i) {
        if (profilePresent[i])
            bits.Skip(88);
        if (levelPresent[i])
            bits.Skip(8);
    }
}

void SkipScalingListData(BitReader& bits)
{
    for (int sizeId = 0; sizeId < 4; ++sizeId) {
        for (int matrixId = 0; matrixId < 6; matrixId += sizeId == 3 ? 3 : 1) {
            if (!bits.Flag()) {
                bits.Ue(); // scaling_list_pred_matrix_id_delta
                continue;
            }
            int count = 1 << (4 + (sizeId << 1));
            if (count > 64)
                count = 64;
            if (sizeId > 1)
                bits.Se(); // scaling_list_dc_coef_minus8
            for (int i = 0; i < count && !bits.failed(); ++i)
                bits.Se();
        }
    }
}

// One st_ref_pic_set() of the SPS; deltaPocs holds each earlier set's
// NumDeltaPocs, which a predicted set needs. False on values no stream has.
bool SkipShortTermRefPicSet(BitReader& bits, std::uint32_t index, std::uint32_t* deltaPocs)
{
    if (index != 0 && bits.Flag()) { // inter_ref_pic_set_prediction_flag
        bits.Skip(1);                // delta_rps_sign
        bits.Ue();                   // abs_delta_rps_minus1
        std::uint32_t count = 0;
        for (std::uint32_t j = 0; j <= deltaPocs[index - 1]; ++j) {
            bool used = bits.Flag();
            if (used || bits.Flag()) // use_delta_flag, inferred when used
                ++count;
        }
        deltaPocs[index] = count;
        return count <= kMaxDeltaPocs;
    }
    std::uint32_t negative = bits.Ue();
    std::uint32_t positive = bits.Ue();
    if (negative > kMaxDeltaPocs || positive > kMaxDeltaPocs - negative)
        return false;
    for (std::uint32_t i = 0; i < negative + positive; ++i) {
        bits.Ue(); // delta_poc_minus1
        bits.Skip(1);
    }
    deltaPocs[index] = negative + positive;
    return true;
}

} // namespace

std::size_t ParseHevcSps(const std::uint8_t* nal, std::size_t size, PictureSize& out)
{
    if (size < 4 || NalType(nal) != kSpsType)
        return 0;
    std::uint8_t rbsp[kMaxSps];
    std::size_t length = RemoveEmulationPrevention(nal + 2, size - 2, rbsp, sizeof rbsp);
    BitReader bits(rbsp, length);

    bits.Skip(4); // sps_video_parameter_set_id
    const unsigned maxSubLayersMinus1 = bits.Bits(3);
    if (maxSubLayersMinus1 > 6)
        return 0;
    bits.Skip(1); // sps_temporal_id_nesting_flag
    GeneralProfile general;
    ReadProfileTierLevel(bits, maxSubLayersMinus1, general);
    bits.Ue(); // sps_seq_parameter_set_id
    const std::uint32_t chromaFormat = bits.Ue();
    if (chromaFormat > 3)
        return 0;
    bool separatePlanes = chromaFormat == 3 && bits.Flag();
    const std::uint32_t width = bits.Ue();
    const std::uint32_t height = bits.Ue();
    std::uint32_t window[4] = {0, 0, 0, 0};
    if (bits.Flag())
        for (std::uint32_t& w : window)
            w = bits.Ue();
    if (bits.failed() || width == 0 || height == 0 || width > 65536 || height > 65536)
        return 0;
    const int arrayType = separatePlanes ? 0 : static_cast<int>(chromaFormat);
    const int unitX = arrayType == 1 || arrayType == 2 ? 2 : 1;
    const int unitY = arrayType == 1 ? 2 : 1;
    const std::int64_t w = std::int64_t{width} - unitX * (std::int64_t{window[0]} + window[1]);
    const std::int64_t h = std::int64_t{height} - unitY * (std::int64_t{window[2]} + window[3]);
    if (w <= 0 || h <= 0)
        return 0;
    out = PictureSize{};
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.profile = ProfileName(general);
    out.level10 = static_cast<int>(general.level / 3);
    out.chromaFormat = static_cast<int>(chromaFormat);
    const std::uint32_t depthMinus8 = bits.Ue();
    if (!bits.failed() && depthMinus8 <= 8)
        out.bitDepth = static_cast<int>(depthMinus8 + 8);

    // Everything up to the VUI, for its sample aspect ratio.
    bits.Ue(); // bit_depth_chroma_minus8
    const std::uint32_t pocLsbBits = bits.Ue() + 4;
    if (pocLsbBits > 16)
        return size;
    const bool orderingForAll = bits.Flag();
    for (unsigned i = orderingForAll ? 0 : maxSubLayersMinus1; i <= maxSubLayersMinus1; ++i) {
        bits.Ue();
        bits.Ue();
        bits.Ue();
    }
    for (int i = 0; i < 6; ++i) // coding and transform block sizes, hierarchy depths
        bits.Ue();
    if (bits.Flag() && bits.Flag()) // scaling lists enabled and sent
        SkipScalingListData(bits);
    bits.Skip(2);      // amp, sample adaptive offset
    if (bits.Flag()) { // pcm_enabled_flag
        bits.Skip(8);
        bits.Ue();
        bits.Ue();
        bits.Skip(1);
    }
    const std::uint32_t sets = bits.Ue();
    if (sets > kMaxRefPicSets)
        return size;
    std::uint32_t deltaPocs[kMaxRefPicSets] = {};
    for (std::uint32_t i = 0; i < sets; ++i)
        if (!SkipShortTermRefPicSet(bits, i, deltaPocs) || bits.failed())
            return size;
    if (bits.Flag()) { // long_term_ref_pics_present_flag
        std::uint32_t count = bits.Ue();
        if (count > 32)
            return size;
        for (std::uint32_t i = 0; i < count; ++i)
            bits.Skip(pocLsbBits + 1);
    }
    bits.Skip(2); // temporal MVP, strong intra smoothing
    if (bits.Flag() && !bits.failed())
        ReadVuiSampleAspect(bits, out);
    return size;
}

std::size_t ParseHevcConfiguration(const std::uint8_t* data, std::size_t size, PictureSize& out,
                                   unsigned& lengthSize)
{
    constexpr std::size_t kFixed = 23;
    if (size < kFixed || data[0] != 1)
        return 0;
    lengthSize = (data[21] & 3) + 1u;
    const unsigned arrays = data[22];
    std::size_t at = kFixed;
    for (unsigned a = 0; a < arrays; ++a) {
        if (size - at < 3)
            return 0;
        const unsigned type = data[at] & 0x3F;
        const unsigned count = (unsigned{data[at + 1]} << 8) | data[at + 2];
        at += 3;
        // Only the SPS array counts, whatever the units of the others say.
        if (std::size_t end = ParseNalArray(data, size, at, count,
                                            type == kSpsType ? ParseHevcSps : nullptr, out))
            return end;
    }
    return 0;
}

bool FindHevcSpsInSample(const std::uint8_t* data, std::size_t size, unsigned lengthSize,
                         PictureSize& out)
{
    // ParseHevcSps passes over the units of other types.
    return FindSpsInSample(data, size, lengthSize, ParseHevcSps, out);
}

} // namespace flv
