// Cuts and joins into any container the copies write: an .flv output is
// the core's own copy (FlvEdit); .mp4 and .mkv go through the remux, from
// that copy made first in a temporary file beside the output.
#pragma once

#include "flv/jobs/FlvEdit.h"
#include "flv/jobs/FlvJob.h"

#include <string>
#include <vector>

namespace flv::media {

JobResult Cut(const std::string& inPath, const std::string& outPath, const CutSpan& span,
              const JobControl& control = {});
JobResult Join(const std::vector<std::string>& inPaths, const std::string& outPath,
               const JobControl& control = {});

} // namespace flv::media
