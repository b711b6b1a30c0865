// uzeraz-flv: what the player knows of an FLV file, and its MP3 track.
#include "Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <signal.h>

namespace {

const char kUsage[] =
    "Usage: uzeraz-flv info [--json | --texts] FILE...\n"
    "       uzeraz-flv extract-mp3 FILE OUT\n"
    "       uzeraz-flv --help | --version\n"
    "\n"
    "info          prints what a scan of each FLV file finds, one name=value a line,\n"
    "              files separated by a blank line; --json prints one JSON array;\n"
    "              --texts prints the Information window's texts instead.\n"
    "extract-mp3   copies the MP3 audio track of FILE to OUT ('-': standard output).\n"
    "\n"
    "Exit status: 0 success, 1 a file was rejected or the copy failed, 2 usage error.\n";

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
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    int status = kExitUsage;
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        status = kExitOk;
    } else if (command == "--version") {
        std::printf("uzeraz-flv %s\n", UZERAZ_VERSION);
        status = kExitOk;
    } else if (command == "info") {
        status = RunInfoCommand(args);
    } else if (command == "extract-mp3") {
        status = RunExtractCommand(args);
    } else {
        PrintError("unknown command " + command + " (try --help)");
        return kExitUsage;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError(std::string("standard output: ") + std::strerror(errno));
        return kExitFailed;
    }
    return status;
}
