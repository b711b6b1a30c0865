// uzeraz-flv: what the player knows of an FLV file, its damage, a repaired
// copy, and its audio and video out.
#include "Commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

// One row a subcommand: its name, its usage line and what it does (both
// shown by --help), and the function that runs it.
struct ToolCommand
{
    const char* name;
    const char* usage;
    const char* help;
    int (*run)(const CommandArgs& args);
};

const ToolCommand kCommands[] = {
    {"info", "info [-r] [-j N] [--json | --jsonl] [--texts] FILE|FOLDER...",
     "prints what a scan of each FLV file finds, one name=value a line,\n"
     "files separated by a blank line, then what its onMetaData declares\n"
     "(declared.NAME, and disagrees.NAME where the file holds otherwise);\n"
     "--json prints one JSON array, --jsonl one JSON object a line (the\n"
     "path and the facts or the error); --texts prints the Information\n"
     "window's texts instead. A FOLDER's files are scanned (-r: its\n"
     "subfolders' too) when named *.flv or starting with the FLV signature;\n"
     "-j N scans N files at a time (default: one a core); output keeps the\n"
     "order of the walk.",
     RunInfoCommand},
    {"extract-mp3", "extract-mp3 FILE OUT",
     "copies the MP3 audio track of FILE to OUT ('-': standard output).", RunExtractCommand},
    {"check", "check [-r] [-j N] [--json | --jsonl] [--level note|warning|error] FILE|FOLDER...",
     "reports the faults of each FLV file: a line per finding (byte\n"
     "offset, level, kind, detail) and a summary line. An error is damage\n"
     "(a cut, a broken chain, a tag that cannot be read, times that go\n"
     "back), a warning a file that plays but is wrong or surprising, a note\n"
     "advice (no keyframe index, no onMetaData); --level prints only that\n"
     "level and those above it. --json prints one JSON array, --jsonl one\n"
     "JSON object a line; folders as for info.\n"
     "Exit status 0 no error, 1 damaged, 3 unreadable or not FLV.",
     RunCheckCommand},
    {"fix", "fix IN OUT",
     "writes a repaired copy of IN to OUT ('-': standard output) that\n"
     "every player can seek in, and says what was mended.",
     RunFixCommand},
    {"extract-audio", "extract-audio [--as-is] FILE [OUT]",
     "writes the audio of FILE to a file players open: MP3 as .mp3, AAC as\n"
     ".m4a or .aac, PCM and G.711 as .wav, Speex as .ogg; ADPCM and\n"
     "Nellymoser decoded to .wav or .flac. OUT's extension chooses among them;\n"
     "without OUT, FILE's name with the first (printed); '-': standard output.\n"
     "The sound keeps the times fix would give it (breaks closed, files\n"
     "joined by cat one after the other); --as-is keeps the file's own.",
     RunExtractAudioCommand},
    {"remux",
     "remux [--as-is] FILE OUT.mp4|OUT.mkv\n"
     "       uzeraz-flv remux -r DIR OUTDIR [-j N] [--to mp4|mkv] [--jsonl] [--as-is]",
     "copies the audio and video of FILE into MP4 (H.264, HEVC, AV1 with\n"
     "AAC, MP3) or Matroska (any) without re-encoding; audio that no\n"
     "container takes is decoded to FLAC, Screen video 2 to Screen video;\n"
     "cue points become chapters. The packets keep the times fix would give\n"
     "them (breaks closed, files joined by cat one after the other);\n"
     "--as-is keeps the file's own. -r: every FLV file of DIR's tree to the\n"
     "same place under OUTDIR, as .mp4 where MP4 carries its codecs, else\n"
     ".mkv (or as --to says); a copy newer than its source is kept, so a\n"
     "stopped run goes on where it stopped. A line a file (done, kept,\n"
     "failed), a summary; exit status 1 when any failed.",
     RunRemuxCommand},
    {"thumbnail", "thumbnail IN OUT.png [-s SIZE] [-t TIME]",
     "writes one picture of IN as PNG, fitting SIZE x SIZE (default 256,\n"
     "never enlarged): the first key frame from a tenth of the way in that\n"
     "is not nearly one colour, or the key frame nearest TIME (seconds, or\n"
     "minutes:seconds). The file manager's thumbnailer runs this.",
     RunThumbnailCommand},
    {"sheet", "sheet IN OUT.png [--grid CxR] [-w WIDTH]",
     "writes a contact sheet of IN as PNG, WIDTH pixels wide (default\n"
     "1280): a header with the name, duration, size, picture, codecs and\n"
     "rates, and C x R pictures (default 4x4) at even times, each the key\n"
     "frame nearest its time, marked with that time.",
     RunSheetCommand},
    {"cut", "cut IN OUT --from T [--to T] [--exact]",
     "copies the part of IN from the key frame at or before --from (said\n"
     "when that is earlier) to just before the first picture at or after\n"
     "--to, every packet as it is, times from 0; T is seconds (12.5) or\n"
     "[hh:]mm:ss[.mmm]. OUT's extension chooses .flv (with a fresh\n"
     "onMetaData and keyframe index, as fix writes), .mp4 or .mkv (as\n"
     "remux writes, cue points as chapters). --exact starts at --from\n"
     "itself: the pictures up to the next key frame are encoded anew\n"
     "(H.264 by libx264, Sorenson H.263 by FFmpeg; other video is refused),\n"
     "the rest copied as it is; the note says how many.",
     RunCutCommand},
    {"join", "join IN1 IN2 [IN...] OUT",
     "copies the parts one after another into OUT (.flv, .mp4, .mkv as for\n"
     "cut), each part's times one frame after the end of the one before.\n"
     "Parts whose codecs, picture size or audio format differ are refused,\n"
     "naming the part and what differs, and nothing is written.",
     RunJoinCommand},
    {"plot", "plot IN OUT.svg|OUT.png|OUT.csv [-w W] [-h H]",
     "draws the bit rate of IN over time, a bar a second with video under\n"
     "audio, key frames as ticks, gaps in the timeline shaded and check's\n"
     "findings where they are (errors and warnings in two colours), W x H\n"
     "pixels (default 1280x360); .csv writes the numbers behind it, a row a\n"
     "second: second,video_kbit,audio_kbit,keyframes,findings.",
     RunPlotCommand},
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
    text += "\nOptions may stand anywhere among the operands; '--' ends them.\n"
            "Exit status, the same for every command:\n"
            "  0  done\n"
            "  1  done with damage (check), or an output refused or failed\n"
            "  2  usage error: an unknown command or option, a missing or bad argument\n"
            "  3  an input cannot be read or is not FLV\n";
    return text;
}

// A standard descriptor that was closed would be the number the first file
// opened gets, and that file would then be taken for standard output or be
// written the messages. Each closed one is held by /dev/null, opened so that
// using it fails as using the closed one would.
void HoldClosedStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        int held = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

} // namespace

void PrintError(const std::string& what)
{
    std::fprintf(stderr, "uzeraz-flv: %s\n", what.c_str());
}

int main(int argc, char** argv)
{
    // A closed pipe ("| head") ends the program quietly, as it ends other
    // tools; a copy to a pipe leaves no file behind to take back.
    signal(SIGPIPE, SIG_DFL);
    HoldClosedStandardDescriptors();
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
        if (row == std::end(kCommands))
            return UsageError("unknown command " + command);
        CommandArgs parsed;
        if (!ParseCommandArgs(command, args, parsed))
            return kExitUsage;
        status = row->run(parsed);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError(std::string("standard output: ") + std::strerror(errno));
        return kExitFailed;
    }
    return status;
}
