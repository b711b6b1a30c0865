// The FLV file's fixed sizes and tag types, and its big-endian numbers:
// what a reader needs to look ahead along the tags without parsing them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace flv {

inline constexpr std::size_t kFileHeaderSize = 9;
inline constexpr std::size_t kTagHeaderSize = 11;
inline constexpr std::size_t kPreviousTagSizeBytes = 4;

inline constexpr std::uint8_t kTagAudio = 8;
inline constexpr std::uint8_t kTagVideo = 9;
inline constexpr std::uint8_t kTagScript = 18;

inline std::uint32_t ReadU24(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | std::uint32_t{p[2]};
}

inline std::uint32_t ReadU32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | ReadU24(p + 1);
}

} // namespace flv
