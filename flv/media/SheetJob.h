// A contact sheet of an FLV file: a header with what the file is (name,
// duration, size, picture, codecs and rates) over columns x rows pictures
// at even times, each from the key frame nearest its time and marked with
// that time. Only those key frames are decoded.
#pragma once

#include "Picture.h"

#include "flv/jobs/FlvJob.h"

#include <string>

namespace flv::media {

struct SheetOptions
{
    int columns = 4;
    int rows = 4;
    int width = 1280; // of the whole sheet
};

JobResult Sheet(const std::string& inPath, const std::string& outPath, const SheetOptions& options,
                const JobControl& control = {});

// The sheet in memory.
JobResult MakeSheet(const std::string& inPath, const SheetOptions& options, Picture& sheet,
                    const JobControl& control = {});

} // namespace flv::media
