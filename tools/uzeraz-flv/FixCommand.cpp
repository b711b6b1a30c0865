// uzeraz-flv fix IN OUT
#include "Commands.h"
#include "JobConsole.h"

#include "flv/jobs/FlvRepair.h"

#include <cstdio>
#include <unistd.h>

int RunFixCommand(const std::vector<std::string>& args)
{
    std::vector<std::string> files;
    bool optionsDone = false;
    for (const std::string& a : args) {
        if (!optionsDone && a == "--")
            optionsDone = true;
        else if (!optionsDone && a.size() > 1 && a[0] == '-') {
            PrintError("unknown option " + a + " (try --help)");
            return kExitUsage;
        } else
            files.push_back(a);
    }
    if (files.size() != 2) {
        PrintError("fix needs IN and OUT (try --help)");
        return kExitUsage;
    }
    const std::string& in = files[0];
    const std::string& out = files[1];
    const bool toStdout = out == "-";
    flv::RepairCounts counts;
    flv::JobResult r;
    {
        JobConsole console("fix " + in);
        r = toStdout ? flv::RepairToDescriptor(in, STDOUT_FILENO, console.control(), &counts)
                     : flv::RepairFile(in, out, console.control(), &counts);
    }
    if (!r.ok()) {
        PrintError((r.aboutInput() ? in : out) + ": " + flv::ReasonText(r));
        return r.status == flv::JobStatus::CannotOpenInput || r.status == flv::JobStatus::NotFlv
                   ? kExitUnreadable
                   : kExitFailed;
    }
    // What was mended goes where the copy does not.
    std::FILE* report = toStdout ? stderr : stdout;
    std::fprintf(report, "%s: %llu tags kept, %llu dropped\n", toStdout ? in.c_str() : out.c_str(),
                 static_cast<unsigned long long>(counts.tagsKept),
                 static_cast<unsigned long long>(counts.tagsDropped));
    for (const std::string& mend : r.notes)
        std::fprintf(report, "  %s\n", mend.c_str());
    return kExitOk;
}
