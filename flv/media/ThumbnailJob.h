// One picture of an FLV file, as a file manager shows it: a representative
// key frame (the first from a tenth of the way in that is not nearly one
// colour), or the one nearest a given time, fitted into a square and
// written as PNG.
#pragma once

#include "Picture.h"

#include "flv/jobs/FlvJob.h"

#include <cstdint>
#include <string>

namespace flv::media {

struct ThumbnailOptions
{
    int size = 256;           // the square the picture fits in
    std::int64_t timeMs = -1; // the key frame nearest this time; -1 chooses
};

JobResult Thumbnail(const std::string& inPath, const std::string& outPath,
                    const ThumbnailOptions& options, const JobControl& control = {});

struct KeyPicture
{
    Picture picture;
    std::int64_t ms = 0; // the key frame's picture time
};

// The same picture in memory, with the time it was taken at.
JobResult MakeThumbnail(const std::string& inPath, const ThumbnailOptions& options,
                        KeyPicture& picture, const JobControl& control = {});

} // namespace flv::media
