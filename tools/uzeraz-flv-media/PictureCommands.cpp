#include "PictureCommands.h"

#include "uzeraz-flv/Commands.h"
#include "uzeraz-flv/JobConsole.h"

#include "flv/media/SheetJob.h"
#include "flv/media/ThumbnailJob.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A failure of the input itself (not there, not FLV) is status 3, as for
// every command; what the picture could not be made of is 1.
int PictureStatus(const std::string& file, const flv::JobResult& result)
{
    int status = ReportJob(file, result);
    if (result.status == flv::JobStatus::NotFlv || result.status == flv::JobStatus::CannotOpenInput)
        return kExitUnreadable;
    return status;
}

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

int RunThumbnail(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    flv::media::ThumbnailOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if ((a == "-s" || a == "-t") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            long long ms = 0;
            if (a == "-s" && !ParseCount(v, 1, 4096, options.size)) {
                PrintError("thumbnail: -s takes a size from 1 to 4096, not " + v);
                return kExitUsage;
            }
            if (a == "-t") {
                if (!ParseTimeMs(v, ms)) {
                    PrintError("thumbnail: -t takes a time such as 83.5 or 1:23.5, not " + v);
                    return kExitUsage;
                }
                options.timeMs = ms;
            }
        } else {
            PrintError("thumbnail: unknown option " + a + " (try uzeraz-flv --help)");
            return kExitUsage;
        }
    }
    if (files.size() != 2) {
        PrintError("thumbnail needs IN and OUT.png (try uzeraz-flv --help)");
        return kExitUsage;
    }
    flv::JobResult result;
    {
        JobConsole console("thumbnail " + files[0]);
        result = flv::media::Thumbnail(files[0], files[1], options, console.control());
    }
    return PictureStatus(files[0], result);
}

int RunSheet(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    flv::media::SheetOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.empty() || a[0] != '-' || a == "-") {
            files.push_back(a);
        } else if (a == "--") {
            optionsEnded = true;
        } else if (a == "--grid" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            const std::size_t x = v.find('x');
            if (x == std::string::npos || !ParseCount(v.substr(0, x), 1, 16, options.columns) ||
                !ParseCount(v.substr(x + 1), 1, 16, options.rows)) {
                PrintError("sheet: --grid takes COLUMNSxROWS, each 1 to 16, not " + v);
                return kExitUsage;
            }
        } else if (a == "-w" && i + 1 < args.size()) {
            if (!ParseCount(args[++i], 160, 8192, options.width)) {
                PrintError("sheet: -w takes a width from 160 to 8192, not " + args[i]);
                return kExitUsage;
            }
        } else {
            PrintError("sheet: unknown option " + a + " (try uzeraz-flv --help)");
            return kExitUsage;
        }
    }
    if (files.size() != 2) {
        PrintError("sheet needs IN and OUT.png (try uzeraz-flv --help)");
        return kExitUsage;
    }
    flv::JobResult result;
    {
        JobConsole console("sheet " + files[0]);
        result = flv::media::Sheet(files[0], files[1], options, console.control());
    }
    return PictureStatus(files[0], result);
}
