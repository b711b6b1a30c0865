// Runs a program with an argument vector (no shell, so no argument is ever
// parsed as shell syntax) and collects what it printed.
//
//   ProcessResult r = RunProcess({"/path/to/uzeraz-flv", "info", file});
//   EXPECT_EQ(r.exitCode, 0);  EXPECT_NE(r.out.find("fileSize="), npos);
//
// argv[0] without a '/' is looked up on PATH. `input` is fed to standard
// input (closed afterwards); exitCode is the exit status, or 128 + signal.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = {});

// The lines of a text (what a program printed), without their line feeds.
std::vector<std::string> Lines(const std::string& text);

// The peak resident memory of this process so far, in MiB (-1 when unknown).
double PeakMemoryMiB();

} // namespace testsupport
