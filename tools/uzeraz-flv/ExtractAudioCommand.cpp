// uzeraz-flv extract-audio FILE [OUT]
#include "Commands.h"
#include "JobConsole.h"
#include "MediaCompanion.h"

#include "flv/jobs/AudioExtraction.h"

#include <cstdio>
#include <unistd.h>

int RunExtractAudioCommand(const CommandArgs& args)
{
    const std::string& file = args.operands[0];
    const std::string out = args.operands.size() == 2 ? args.operands[1] : "";
    flv::AudioPlan plan;
    flv::JobResult planned = flv::PlanAudioExtraction(file, out, plan);
    if (!planned.ok())
        return ReportJob(file, out, planned);
    // MP4 audio and decoded audio are written with FFmpeg's libraries.
    if (plan.target.needsMedia)
        return RunMediaCompanion("extract-audio", args.given);
    flv::JobResult result;
    {
        JobConsole console("extract-audio " + file);
        result =
            flv::ExtractAudioTrack(file, plan, console.control(), out == "-" ? STDOUT_FILENO : -1);
    }
    int status = ReportJob(file, plan.outPath, result);
    // A name the user did not give is told, so a script can pick it up.
    if (status == kExitOk && out.empty())
        std::printf("%s\n", NameText(plan.outPath).c_str());
    return status;
}
