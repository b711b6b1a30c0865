#include "flv/io/FlvScanResult.h"

#include <cstring>

namespace flv {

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
