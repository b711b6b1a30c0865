#include "FlvFormat.h"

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

std::string ReasonText(const ScanResult& result)
{
    switch (result.status) {
    case ScanStatus::CannotOpen:
        return std::string("cannot open: ") + std::strerror(result.errorNumber);
    case ScanStatus::NotRegularFile:
        switch (result.kind) {
        case FileKind::Directory:
            return "not a regular file (a directory)";
        case FileKind::Fifo:
            return "not a regular file (a FIFO)";
        case FileKind::Device:
            return "not a regular file (a device)";
        case FileKind::Socket:
            return "not a regular file (a socket)";
        case FileKind::Other:
            break;
        }
        return "not a regular file";
    case ScanStatus::TooShort:
        return "shorter than 10 bytes";
    case ScanStatus::NotFlv:
        return "not FLV";
    case ScanStatus::BadVersion:
        return "version " + std::to_string(result.version);
    case ScanStatus::Accepted:
        break;
    }
    return "accepted";
}

} // namespace flv
