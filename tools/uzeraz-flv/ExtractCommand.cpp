// uzeraz-flv extract-mp3 FILE OUT
#include "Commands.h"

#include "JobConsole.h"
#include "flv/bitstream/FlvCodecs.h"
#include "flv/jobs/AudioExtraction.h"

#include <unistd.h>

int RunExtractCommand(const std::vector<std::string>& args)
{
    if (args.size() != 2) {
        PrintError("extract-mp3 needs FILE and OUT (try --help)");
        return kExitUsage;
    }
    const std::string& file = args[0];
    const std::string& out = args[1];

    // The same rule as the player's menu: the first audio tag must be MP3.
    flv::AudioProbe probe = flv::ProbeFirstAudio(file);
    if (!probe.scan.accepted()) {
        PrintError(file + ": " + flv::ReasonText(probe.scan));
        return kExitFailed;
    }
    if (!probe.hasAudio) {
        PrintError(file + ": no audio");
        return kExitFailed;
    }
    if (!flv::IsMp3AudioHeader(probe.audioHeader)) {
        PrintError(file + ": audio is " + flv::AudioCodecName(probe.audioHeader >> 4) +
                   ", not MP3");
        return kExitFailed;
    }

    flv::JobResult r;
    {
        JobConsole console("extract-mp3 " + file);
        r = flv::ExtractMp3(file, out, console.control(), out == "-" ? STDOUT_FILENO : -1);
    }
    for (const std::string& note : r.notes)
        PrintError(file + ": " + note);
    if (!r.ok()) {
        PrintError((r.aboutInput() ? file
                    : out == "-"   ? "standard output"
                                   : out) +
                   ": " + flv::ReasonText(r));
        return kExitFailed;
    }
    return kExitOk;
}
