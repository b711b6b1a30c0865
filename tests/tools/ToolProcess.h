// uzeraz-flv (or the program named) run as a user runs it, without a shell,
// and waited for: what it printed and its exit status.
#pragma once

#include "support/Process.h"

#include <string>
#include <vector>

namespace tooltest {

inline testsupport::ProcessResult Tool(std::vector<std::string> args,
                                       const std::string& program = UZERAZ_FLV_TOOL)
{
    args.insert(args.begin(), program);
    return testsupport::RunProcess(args);
}

// The tool run under GNU time, whatever its exit status: its peak resident
// memory in KiB, 0 when it did not run. (A child's own accounting would count the test's memory
// too: a spawned child shares it until it runs the program.)
inline long PeakKib(std::vector<std::string> args, const std::string& program = UZERAZ_FLV_TOOL)
{
    args.insert(args.begin(), {"/usr/bin/time", "-f", "%M", program});
    const testsupport::ProcessResult r = testsupport::RunProcess(args);
    const std::vector<std::string> lines = testsupport::Lines(r.err);
    const std::string last = lines.empty() ? std::string() : lines.back();
    return !last.empty() && last.find_first_not_of("0123456789") == std::string::npos
               ? std::stol(last)
               : 0;
}

} // namespace tooltest
