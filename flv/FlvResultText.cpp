#include "FlvResultText.h"

#include <cstring>

namespace flv {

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
