// uzeraz-flv extract-mp3 FILE OUT
#include "Commands.h"
#include "JobConsole.h"

#include "flv/jobs/AudioExtraction.h"

#include <unistd.h>

int RunExtractCommand(const CommandArgs& args)
{
    const std::string& file = args.operands[0];
    const std::string& out = args.operands[1];
    flv::JobResult r;
    {
        JobConsole console("extract-mp3 " + NameText(file));
        r = flv::ExtractMp3(file, out, console.control(), out == "-" ? STDOUT_FILENO : -1);
    }
    return ReportJob(file, out, r);
}
