// A picture written as PNG by libavcodec's encoder, into an output made the
// safe way of every other copy (FlvOutputFile: complete or not there).
#pragma once

#include "Picture.h"

#include "flv/jobs/FlvJob.h"

#include <cstdint>
#include <string>
#include <vector>

namespace flv::media {

JobResult EncodePng(const Picture& picture, std::vector<std::uint8_t>& png);

// Writes picture to outPath; inputFd is the open input, which the output
// may not be.
JobResult WritePng(const Picture& picture, int inputFd, const std::string& outPath);

} // namespace flv::media
