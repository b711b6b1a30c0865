// uzeraz-flv fix IN OUT
#include "Commands.h"

#include "flv/check/FlvRepair.h"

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
    const flv::RepairResult r =
        toStdout ? flv::RepairToDescriptor(in, STDOUT_FILENO) : flv::RepairFile(in, out);
    if (!r.ok()) {
        PrintError((r.aboutInput() ? in : out) + ": " + flv::ReasonText(r));
        return r.status == flv::RepairStatus::CannotOpenInput ||
                       r.status == flv::RepairStatus::NotFlv
                   ? kExitUnreadable
                   : kExitFailed;
    }
    // What was mended goes where the copy does not.
    std::FILE* report = toStdout ? stderr : stdout;
    std::fprintf(report, "%s: %llu tags kept, %llu dropped\n", toStdout ? in.c_str() : out.c_str(),
                 static_cast<unsigned long long>(r.tagsKept),
                 static_cast<unsigned long long>(r.tagsDropped));
    for (const std::string& mend : r.mends)
        std::fprintf(report, "  %s\n", mend.c_str());
    return kExitOk;
}
