// uzeraz-flv extract-mp3 FILE OUT
#include "Commands.h"
#include "JobConsole.h"

#include "flv/bitstream/FlvCodecs.h"
#include "flv/jobs/AudioExtraction.h"

#include <unistd.h>

int RunExtractCommand(const CommandArgs& args)
{
    const std::string& file = args.operands[0];
    const std::string& out = args.operands[1];

    // The same rule as the player's menu: the first audio tag must be MP3.
    flv::AudioProbe probe = flv::ProbeFirstAudio(file);
    if (!probe.scan.accepted()) {
        PrintFileError(file, flv::ReasonText(probe.scan));
        return kExitUnreadable;
    }
    if (!probe.hasAudio) {
        PrintFileError(file, "no audio");
        return kExitFailed;
    }
    if (!flv::IsMp3AudioHeader(probe.audioHeader)) {
        PrintFileError(file, std::string("audio is ") +
                                 flv::AudioCodecName(probe.audioHeader >> 4) + ", not MP3");
        return kExitFailed;
    }

    flv::JobResult r;
    {
        JobConsole console("extract-mp3 " + NameText(file));
        r = flv::ExtractMp3(file, out, console.control(), out == "-" ? STDOUT_FILENO : -1);
    }
    return ReportJob(file, out, r);
}
