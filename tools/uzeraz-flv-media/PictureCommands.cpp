#include "PictureCommands.h"

#include "uzeraz-flv/Commands.h"
#include "uzeraz-flv/JobConsole.h"

#include "flv/media/PlotPicture.h"
#include "flv/media/SheetJob.h"
#include "flv/media/ThumbnailJob.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool ParseCount(const std::string& text, int low, int high, int& value)
{
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || errno != 0 || v < low || v > high)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

bool ParseTimeMs(const std::string& text, long long& ms)
{
    double seconds = 0;
    std::size_t at = 0;
    int fields = 0;
    while (true) {
        std::size_t colon = text.find(':', at);
        std::string part = text.substr(at, colon == std::string::npos ? colon : colon - at);
        char* end = nullptr;
        if (part.empty() || part[0] == '-' || part[0] == '+' || std::isspace(part[0]))
            return false;
        double v = std::strtod(part.c_str(), &end);
        if (*end != 0 || !std::isfinite(v) || ++fields > 3)
            return false;
        // Only the seconds may have a fraction; minutes and seconds after
        // a colon stay under 60.
        if (colon != std::string::npos && part.find('.') != std::string::npos)
            return false;
        if (fields > 1 && v >= 60)
            return false;
        seconds = seconds * 60 + v;
        if (colon == std::string::npos)
            break;
        at = colon + 1;
    }
    if (seconds > 1e9)
        return false;
    ms = std::llround(seconds * 1000);
    return true;
}

int RunThumbnail(const CommandArgs& args)
{
    flv::media::ThumbnailOptions options;
    if (const std::string* v = args.Value("-s"); v && !ParseCount(*v, 1, 4096, options.size))
        return UsageError("thumbnail: -s takes a size from 1 to 4096, not " + *v);
    if (const std::string* v = args.Value("-t")) {
        long long ms = 0;
        if (!ParseTimeMs(*v, ms))
            return UsageError("thumbnail: -t takes a time such as 83.5 or 1:23.5, not " + *v);
        options.timeMs = ms;
    }
    const std::string& in = args.operands[0];
    const std::string& out = args.operands[1];
    flv::JobResult result;
    {
        JobConsole console("thumbnail " + NameText(in));
        result = flv::media::Thumbnail(in, out, options, console.control());
    }
    return ReportJob(in, out, result);
}

int RunSheet(const CommandArgs& args)
{
    flv::media::SheetOptions options;
    if (const std::string* v = args.Value("--grid")) {
        const std::size_t x = v->find('x');
        if (x == std::string::npos || !ParseCount(v->substr(0, x), 1, 16, options.columns) ||
            !ParseCount(v->substr(x + 1), 1, 16, options.rows))
            return UsageError("sheet: --grid takes COLUMNSxROWS, each 1 to 16, not " + *v);
    }
    if (const std::string* v = args.Value("-w"); v && !ParseCount(*v, 160, 8192, options.width))
        return UsageError("sheet: -w takes a width from 160 to 8192, not " + *v);
    const std::string& in = args.operands[0];
    const std::string& out = args.operands[1];
    flv::JobResult result;
    {
        JobConsole console("sheet " + NameText(in));
        result = flv::media::Sheet(in, out, options, console.control());
    }
    return ReportJob(in, out, result);
}

int RunPlotPicture(const CommandArgs& args)
{
    int width = 0, height = 0;
    if (const int status = ReadPlotSize(args, width, height); status >= 0)
        return status;
    const std::string& in = args.operands[0];
    const std::string& out = args.operands[1];
    flv::JobResult result;
    {
        JobConsole console("plot " + NameText(in));
        result = flv::media::PlotPng(in, out, width, height, console.control());
    }
    return ReportJob(in, out, result);
}
