// uzeraz-flv-media: the commands of uzeraz-flv that need FFmpeg's
// libraries, run by uzeraz-flv with its own arguments. It speaks as
// uzeraz-flv, whose commands these are, and reads their arguments with the
// same parser and table.
#include "PictureCommands.h"
#include "RemuxTree.h"
#include "uzeraz-flv/Commands.h"
#include "uzeraz-flv/JobConsole.h"

#include "flv/media/EditJobs.h"
#include "flv/media/MediaJobs.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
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

// The input the running command reads, which FFmpeg's messages are about.
std::string g_input;

// FFmpeg's own lines, errors only, as ours: "uzeraz-flv: FILE: what".
void OnFfmpegLog(void* object, int level, const char* format, va_list args)
{
    if (level > AV_LOG_ERROR)
        return;
    char line[1024];
    int prefix = 0; // FFmpeg's "[mp4 @ 0x...] ": ours names the file instead
    av_log_format_line2(nullptr, level, format, args, line, sizeof line, &prefix);
    (void)object;
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!text.empty())
        PrintFileError(g_input, text);
}

int ExtractAudio(const CommandArgs& args)
{
    const std::string& in = args.operands[0];
    const std::string out = args.operands.size() == 2 ? args.operands[1] : "";
    flv::JobResult result;
    {
        JobConsole console("extract-audio " + NameText(in));
        result = flv::media::ExtractAudio(in, out, console.control(), args.Has("--as-is"));
    }
    int status = ReportJob(in, out, result);
    if (status == kExitOk && out.empty())
        std::printf("%s\n", NameText(result.outputPath).c_str());
    return status;
}

int Remux(const CommandArgs& args)
{
    if (args.Has("-r"))
        return RunRemuxTree(args);
    for (const char* treeOnly : {"-j", "--to", "--json", "--jsonl"})
        if (args.Has(treeOnly))
            return UsageError(std::string(treeOnly) + " goes with remux -r");
    const std::string& in = args.operands[0];
    const std::string& out = args.operands[1];
    flv::JobResult result;
    {
        JobConsole console("remux " + NameText(in));
        result = flv::media::Remux(in, out, console.control(), args.Has("--as-is"));
    }
    return ReportJob(in, out, result);
}

int Cut(const CommandArgs& args)
{
    flv::CutSpan span;
    if (!CutSpanFrom(args, span))
        return kExitUsage;
    const std::string& in = args.operands[0];
    const std::string& out = args.operands[1];
    flv::JobResult result;
    {
        JobConsole console("cut " + NameText(in));
        result = flv::media::Cut(in, out, span, console.control());
    }
    return ReportJob(in, out, result);
}

int Join(const CommandArgs& args)
{
    const std::vector<std::string> ins(args.operands.begin(), args.operands.end() - 1);
    const std::string& out = args.operands.back();
    flv::JobResult result;
    {
        JobConsole console("join " + NameText(out));
        result = flv::media::Join(ins, out, console.control());
    }
    return ReportJob(out, out, result);
}

struct MediaCommand
{
    const char* name;
    int (*run)(const CommandArgs& args);
};

const MediaCommand kMediaCommands[] = {
    {"extract-audio", ExtractAudio},
    {"remux", Remux},
    {"thumbnail", RunThumbnail},
    {"sheet", RunSheet},
    {"cut", Cut},
    {"join", Join},
    {"plot", RunPlotPicture},
};

} // namespace

int main(int argc, char** argv)
{
    // A closed pipe ends the program quietly, as it ends other tools.
    signal(SIGPIPE, SIG_DFL);
    // The jobs say what went wrong in their own words; FFmpeg's messages are
    // for what they cannot say.
    av_log_set_level(AV_LOG_ERROR);
    av_log_set_callback(OnFfmpegLog);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return UsageError("uzeraz-flv-media is run by uzeraz-flv");
    const std::string command = args.front();
    args.erase(args.begin());
    const MediaCommand* row = nullptr;
    for (const MediaCommand& c : kMediaCommands)
        if (command == c.name)
            row = &c;
    if (!row)
        return UsageError("unknown command " + command);
    CommandArgs parsed;
    if (!ParseCommandArgs(command, args, parsed))
        return kExitUsage;
    g_input = parsed.operands.front();
    const int status = row->run(parsed);
    if (std::fflush(stdout) != 0)
        return kExitFailed;
    return status;
}
