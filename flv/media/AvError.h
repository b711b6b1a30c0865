// FFmpeg's error codes as a job's failure.
#pragma once

#include "flv/jobs/FlvJob.h"

#include <string>

namespace flv::media {

// "what: FFmpeg's text for error"
std::string AvErrorText(const std::string& what, int error);
JobResult AvFailure(const std::string& what, int error);

} // namespace flv::media
