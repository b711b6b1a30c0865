// The AVCDecoderConfigurationRecord as a list of parameter sets, for a cut
// whose first pictures are encoded anew: their SPS and PPS join the
// source's under an id of their own, so one configuration (one sequence
// header, one avcC) serves the new pictures and the copied ones alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace flv {

using NalUnit = std::vector<std::uint8_t>;

struct AvcConfig
{
    std::uint8_t profile = 0;
    std::uint8_t compatibility = 0;
    std::uint8_t level = 0;
    unsigned lengthSize = 4; // of the NAL unit lengths in the samples
    std::vector<NalUnit> sps, pps;
    // What follows the PPS list (the High profiles' chroma format and bit
    // depths), kept as it is.
    std::vector<std::uint8_t> rest;
};

// The record's fields; nothing when it is none or runs past its end.
std::optional<AvcConfig> ParseAvcConfig(const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> AvcConfigBytes(const AvcConfig& config);

// The id of a parameter set: seq_parameter_set_id of an SPS,
// pic_parameter_set_id of a PPS (the NAL header byte first); nothing when
// it cannot be read.
std::optional<unsigned> SpsId(const NalUnit& sps);
std::optional<unsigned> PpsId(const NalUnit& pps);

// The lowest id (up to 31, as far as every encoder goes) that neither an
// SPS nor a PPS of config uses; nothing when there is none.
std::optional<unsigned> FreeParameterSetId(const AvcConfig& config);

// The NAL units of an Annex B stream (each after a 00 00 01 start code);
// data that starts with no start code is read as units after 4-byte
// lengths, as encoders write them without Annex B.
std::vector<NalUnit> SplitNalUnits(const std::uint8_t* data, std::size_t size);

// NAL units as a sample carries them, each after its length in lengthSize
// bytes; parameter sets and access unit delimiters left out (the
// configuration holds the sets). Empty when a unit is too long for
// lengthSize.
std::vector<std::uint8_t> SampleOf(const std::vector<NalUnit>& units, unsigned lengthSize);

} // namespace flv
