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

} // namespace tooltest
