#include "windows/player/OpenFailureText.h"

#include "host/ResString.h"
#include "res/ResourceIds.h"

#include <cerrno>
#include <cstring>

std::string OpenFailureText(const std::string& path, const flv::ScanResult& result,
                            std::int64_t fileSize)
{
    std::string reason;
    switch (result.status) {
    case flv::ScanStatus::CannotOpen:
        if (result.errorNumber == ENOENT || result.errorNumber == ENOTDIR)
            reason = LoadResString(res::kStrNoSuchFile);
        else
            reason = FormatString(LoadResString(res::kStrCannotRead).c_str(),
                                  std::strerror(result.errorNumber));
        break;
    case flv::ScanStatus::NotRegularFile:
        reason = LoadResString(result.kind == flv::FileKind::Directory ? res::kStrFolder
                                                                       : res::kStrNotRegularFile);
        break;
    case flv::ScanStatus::TooShort:
        reason = LoadResString(fileSize == 0 ? res::kStrEmptyFile : res::kStrTooShort);
        break;
    case flv::ScanStatus::NotFlv:
        reason = LoadResString(res::kStrNotFlv);
        break;
    case flv::ScanStatus::BadVersion:
        reason = FormatString(LoadResString(res::kStrBadVersion).c_str(), result.version);
        break;
    case flv::ScanStatus::Accepted:
        break;
    }
    return FormatString(LoadResString(res::kMsgOpenFailed).c_str(), path.c_str(), reason.c_str());
}
