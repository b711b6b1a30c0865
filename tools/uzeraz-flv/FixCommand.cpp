// uzeraz-flv fix IN OUT
#include "Commands.h"
#include "JobConsole.h"

#include "flv/jobs/FlvRepair.h"

#include <cstdio>
#include <unistd.h>

int RunFixCommand(const CommandArgs& args)
{
    const std::string& in = args.operands[0];
    const std::string& out = args.operands[1];
    const bool toStdout = out == "-";
    flv::RepairCounts counts;
    flv::JobResult r;
    {
        JobConsole console("fix " + NameText(in));
        r = toStdout ? flv::RepairToDescriptor(in, STDOUT_FILENO, console.control(), &counts)
                     : flv::RepairFile(in, out, console.control(), &counts);
    }
    if (!r.ok()) {
        r.notes.clear(); // the mends of a copy that is not there
        return ReportJob(in, out, r);
    }
    // What was mended goes where the copy does not.
    std::FILE* report = toStdout ? stderr : stdout;
    std::fprintf(report, "%s: %llu tags kept, %llu dropped\n",
                 NameText(toStdout ? in : out).c_str(),
                 static_cast<unsigned long long>(counts.tagsKept),
                 static_cast<unsigned long long>(counts.tagsDropped));
    for (const std::string& mend : r.notes)
        std::fprintf(report, "  %s\n", mend.c_str());
    return kExitOk;
}
