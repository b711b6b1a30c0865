#include "flv/container/FlvFormat.h"

#include <cstring>

namespace flv {

std::size_t ParseFileHeader(const std::uint8_t* data, std::size_t size, FileHeader& out)
{
    if (size < kFileHeaderSize)
        return 0;
    out.signatureOk = data[0] == 'F' && data[1] == 'L' && data[2] == 'V';
    out.version = data[3];
    out.typeFlags = data[4];
    out.dataOffset = ReadU32(data + 5);
    return kFileHeaderSize;
}

std::size_t ParseTagHeader(const std::uint8_t* data, std::size_t size, TagHeader& out)
{
    if (size < kTagHeaderSize)
        return 0;
    out.tagType = data[0];
    out.dataSize = ReadU24(data + 1);
    out.timestamp = (std::uint32_t{data[7]} << 24) | ReadU24(data + 4);
    out.streamId = ReadU24(data + 8);
    return kTagHeaderSize;
}

} // namespace flv
