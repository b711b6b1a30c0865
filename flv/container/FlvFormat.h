// The FLV container's fixed layouts, parsed from memory. Each parser takes a
// buffer and returns the bytes it consumed, 0 when the buffer is too short;
// numbers are big-endian and read byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "flv/io/FlvScanResult.h"
#include "flv/io/FlvTagLayout.h"

namespace flv {

struct FileHeader
{
    bool signatureOk = false; // the first three bytes are "FLV"
    std::uint8_t version = 0;
    std::uint8_t typeFlags = 0;
    std::uint32_t dataOffset = 0;
};

struct TagHeader
{
    std::uint8_t tagType = 0;
    std::uint32_t dataSize = 0;
    // Timestamp with TimestampExtended as its high byte.
    std::uint32_t timestamp = 0;
    std::uint32_t streamId = 0;
};

std::size_t ParseFileHeader(const std::uint8_t* data, std::size_t size, FileHeader& out);
std::size_t ParseTagHeader(const std::uint8_t* data, std::size_t size, TagHeader& out);

} // namespace flv
