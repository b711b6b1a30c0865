// plot's -w and -h, read alike by uzeraz-flv (SVG, CSV) and its companion (PNG).
#include "Commands.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

bool ReadCount(const std::string& text, int low, int high, int& value)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])) || *end != 0 ||
        errno != 0 || v < low || v > high)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

int ReadPlotSize(const CommandArgs& args, int& width, int& height)
{
    width = 1280;
    height = 360;
    if (const std::string* v = args.Value("-w"); v && !ReadCount(*v, 200, 16384, width))
        return UsageError("plot: -w takes a width from 200 to 16384, not " + *v);
    if (const std::string* v = args.Value("-h"); v && !ReadCount(*v, 120, 4096, height))
        return UsageError("plot: -h takes a height from 120 to 4096, not " + *v);
    return -1;
}
