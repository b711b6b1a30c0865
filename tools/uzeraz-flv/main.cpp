// uzeraz-flv: what the player knows of an FLV file, its audio and video out.
#include "Commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <signal.h>

namespace {

// One row a subcommand: its name, its usage line and what it does (both
// shown by --help), and the function that runs it.
struct ToolCommand
{
    const char* name;
    const char* usage;
    const char* help;
    int (*run)(const std::vector<std::string>& args);
};

const ToolCommand kCommands[] = {
    {"info", "info [--json | --texts] FILE...",
     "prints what a scan of each FLV file finds, one name=value a line,\n"
     "files separated by a blank line; --json prints one JSON array;\n"
     "--texts prints the Information window's texts instead.",
     RunInfoCommand},
    {"extract-mp3", "extract-mp3 FILE OUT",
     "copies the MP3 audio track of FILE to OUT ('-': standard output).", RunExtractCommand},
    {"extract-audio", "extract-audio FILE [OUT]",
     "writes the audio of FILE to a file players open: MP3 as .mp3, AAC as\n"
     ".m4a or .aac, PCM and G.711 as .wav, Speex as .ogg; ADPCM and\n"
     "Nellymoser decoded to .wav or .flac. OUT's extension chooses among them;\n"
     "without OUT, FILE's name with the first (printed); '-': standard output.",
     RunExtractAudioCommand},
    {"remux", "remux FILE OUT.mp4|OUT.mkv",
     "copies the audio and video of FILE into MP4 (H.264, HEVC, AV1 with\n"
     "AAC, MP3) or Matroska (any) without re-encoding; audio that no\n"
     "container takes is decoded to FLAC, Screen video 2 to Screen video.",
     RunRemuxCommand},
};

std::string Usage()
{
    std::string text;
    for (const ToolCommand& c : kCommands)
        text += std::string(text.empty() ? "Usage: uzeraz-flv " : "       uzeraz-flv ") + c.usage +
                "\n";
    text += "       uzeraz-flv --help | --version\n\n";
    for (const ToolCommand& c : kCommands) {
        std::string name = c.name;
        std::string help = c.help;
        const std::string indent(14, ' ');
        name.resize(std::max<std::size_t>(name.size() + 1, indent.size()), ' ');
        for (std::size_t at = 0; (at = help.find('\n', at)) != std::string::npos;
             at += indent.size() + 1)
            help.insert(at + 1, indent);
        text += name + help + "\n";
    }
    text += "\nExit status: 0 success, 1 a file was rejected or the copy failed, 2 usage error.\n";
    return text;
}

} // namespace

void PrintError(const std::string& what)
{
    std::fprintf(stderr, "uzeraz-flv: %s\n", what.c_str());
}

int main(int argc, char** argv)
{
    // A closed pipe on standard output shows as a write error, not a signal.
    signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(Usage().c_str(), stderr);
        return kExitUsage;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    int status = kExitUsage;
    if (command == "--help" || command == "-h") {
        std::fputs(Usage().c_str(), stdout);
        status = kExitOk;
    } else if (command == "--version") {
        std::printf("uzeraz-flv %s\n", UZERAZ_VERSION);
        status = kExitOk;
    } else {
        const auto row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                      [&](const ToolCommand& c) { return command == c.name; });
        if (row == std::end(kCommands)) {
            PrintError("unknown command " + command + " (try --help)");
            return kExitUsage;
        }
        status = row->run(args);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError(std::string("standard output: ") + std::strerror(errno));
        return kExitFailed;
    }
    return status;
}
