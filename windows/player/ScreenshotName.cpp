#include "windows/player/ScreenshotName.h"

#include <algorithm>
#include <cstdio>

std::string ScreenshotName(std::string_view videoPath, std::int64_t positionMs, int copy)
{
    std::string_view name = videoPath.substr(videoPath.rfind('/') + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    if (name.empty())
        name = "screenshot";
    const std::int64_t ms = std::max<std::int64_t>(positionMs, 0);
    char time[48];
    std::snprintf(time, sizeof time, "%02lld-%02lld-%02lld.%03lld",
                  static_cast<long long>(ms / 3'600'000), static_cast<long long>(ms / 60'000 % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    std::string out(name);
    out += ' ';
    out += time;
    if (copy > 1)
        out += " (" + std::to_string(copy) + ")";
    return out + ".png";
}
