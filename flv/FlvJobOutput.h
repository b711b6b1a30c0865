// Opening a job's output the way every extraction does: an output that is
// the input itself is refused before anything is created or truncated.
#pragma once

#include "FlvJob.h"
#include "FlvOutputFile.h"

#include <string>

namespace flv {

// Opens outPath, or attaches outFd when it is not negative (outPath then
// only names it in messages). inputFd is the open input.
JobResult OpenJobOutput(int inputFd, const std::string& outPath, int outFd, FlvOutputFile& out);

// The failure of a read or a write, with errno's text.
JobResult ReadFailure(int errorNumber);
JobResult WriteFailure(int errorNumber);

} // namespace flv
