// uzeraz-flv extract-mp3 FILE OUT
#include "Commands.h"

#include "flv/FlvAudioExtractor.h"
#include "flv/FlvCodecs.h"

#include <cstring>
#include <unistd.h>

namespace {

std::string Describe(const flv::ExtractResult& r)
{
    std::string detail = r.errorNumber ? std::string(": ") + std::strerror(r.errorNumber) : "";
    switch (r.status) {
    case flv::ExtractStatus::CannotOpenInput:
        return "cannot open" + detail;
    case flv::ExtractStatus::NotFlv:
        return "not FLV";
    case flv::ExtractStatus::SameFile:
        return "output is the input";
    case flv::ExtractStatus::CannotCreateOutput:
        return "cannot create output" + detail;
    case flv::ExtractStatus::ReadFailed:
        return "read failed" + detail;
    case flv::ExtractStatus::WriteFailed:
        return "write failed" + detail;
    case flv::ExtractStatus::Ok:
        break;
    }
    return "done";
}

} // namespace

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
        if (probe.scan.status == flv::ScanStatus::CannotOpen)
            PrintError(file + ": cannot open: " + std::strerror(probe.scan.errorNumber));
        else
            PrintError(file + ": not FLV");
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

    flv::ExtractResult r = out == "-" ? flv::ExtractAudioToDescriptor(file, STDOUT_FILENO)
                                      : flv::ExtractAudioFile(file, out);
    if (!r.ok()) {
        PrintError((r.status == flv::ExtractStatus::CannotOpenInput ? file : out) + ": " +
                   Describe(r));
        return kExitFailed;
    }
    return kExitOk;
}
