#include "FlvResultText.h"

#include <cstring>

namespace flv {

std::string ScanResultText(const ScanResult& r)
{
    switch (r.status) {
    case ScanStatus::CannotOpen:
        return std::string("cannot open: ") + std::strerror(r.errorNumber);
    case ScanStatus::TooShort:
        return "shorter than 10 bytes";
    case ScanStatus::NotFlv:
        return "not FLV";
    case ScanStatus::BadVersion:
        return "version " + std::to_string(r.version);
    case ScanStatus::Accepted:
        break;
    }
    return "accepted";
}

std::string ExtractResultText(const ExtractResult& r)
{
    const std::string detail =
        r.errorNumber ? std::string(": ") + std::strerror(r.errorNumber) : "";
    switch (r.status) {
    case ExtractStatus::CannotOpenInput:
        return "cannot open" + detail;
    case ExtractStatus::NotFlv:
        return "not FLV";
    case ExtractStatus::SameFile:
        return "output is the input";
    case ExtractStatus::CannotCreateOutput:
        return "cannot create output" + detail;
    case ExtractStatus::ReadFailed:
        return "read failed" + detail;
    case ExtractStatus::WriteFailed:
        return "write failed" + detail;
    case ExtractStatus::Ok:
        break;
    }
    return "done";
}

} // namespace flv
