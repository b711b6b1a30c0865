// uzeraz-flv extract-audio FILE [OUT]
#include "Commands.h"
#include "JobConsole.h"
#include "MediaCompanion.h"

#include "flv/jobs/AudioExtraction.h"

#include <cstdio>
#include <unistd.h>

int RunExtractAudioCommand(const std::vector<std::string>& args)
{
    if (args.empty() || args.size() > 2) {
        PrintError("extract-audio needs FILE and at most one OUT (try --help)");
        return kExitUsage;
    }
    const std::string& file = args[0];
    const std::string out = args.size() == 2 ? args[1] : "";
    flv::AudioPlan plan;
    flv::JobResult planned = flv::PlanAudioExtraction(file, out, plan);
    if (!planned.ok())
        return ReportJob(file, planned);
    // MP4 audio and decoded audio are written with FFmpeg's libraries.
    if (plan.target.needsMedia)
        return RunMediaCompanion("extract-audio", args);
    flv::JobResult result;
    {
        JobConsole console("extract-audio " + file);
        result =
            flv::ExtractAudioTrack(file, plan, console.control(), out == "-" ? STDOUT_FILENO : -1);
    }
    int status = ReportJob(file, result);
    // A name the user did not give is told, so a script can pick it up.
    if (status == kExitOk && out.empty())
        std::printf("%s\n", plan.outPath.c_str());
    return status;
}
