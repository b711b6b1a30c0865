// uzeraz-flv-media: the commands of uzeraz-flv that need FFmpeg's
// libraries, run by uzeraz-flv with its own arguments. It speaks as
// uzeraz-flv, whose commands these are.
#include "PictureCommands.h"
#include "uzeraz-flv/Commands.h"
#include "uzeraz-flv/JobConsole.h"

#include "flv/media/MediaJobs.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <cstring>
#include <signal.h>
#include <string>
#include <vector>

void PrintError(const std::string& what)
{
    std::fprintf(stderr, "uzeraz-flv: %s\n", what.c_str());
}

namespace {

int ExtractAudio(const std::vector<std::string>& args)
{
    if (args.empty() || args.size() > 2) {
        PrintError("extract-audio needs FILE and at most one OUT (try uzeraz-flv --help)");
        return kExitUsage;
    }
    flv::JobResult result;
    {
        JobConsole console("extract-audio " + args[0]);
        result =
            flv::media::ExtractAudio(args[0], args.size() == 2 ? args[1] : "", console.control());
    }
    int status = ReportJob(args[0], result);
    if (status == kExitOk && args.size() == 1)
        std::printf("%s\n", result.outputPath.c_str());
    return status;
}

int Remux(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        PrintError("remux needs FILE and OUT (try uzeraz-flv --help)");
        return kExitUsage;
    }
    flv::JobResult result;
    {
        JobConsole console("remux " + args[0]);
        result = flv::media::Remux(args[0], args[1], console.control());
    }
    return ReportJob(args[0], result);
}

} // namespace

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    // The jobs say what went wrong in their own words; FFmpeg's own
    // messages are for what they cannot say.
    av_log_set_level(AV_LOG_ERROR);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintError("uzeraz-flv-media is run by uzeraz-flv (try uzeraz-flv --help)");
        return kExitUsage;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    int status = kExitUsage;
    if (command == "extract-audio")
        status = ExtractAudio(args);
    else if (command == "remux")
        status = Remux(args);
    else if (command == "thumbnail")
        status = RunThumbnail(args);
    else if (command == "sheet")
        status = RunSheet(args);
    else
        PrintError("unknown command " + command + " (try uzeraz-flv --help)");
    if (std::fflush(stdout) != 0)
        return kExitFailed;
    return status;
}
