#include "ThumbnailJob.h"

#include "KeyFrameDecoder.h"
#include "PngFile.h"
#include "VideoKeyFrames.h"

#include "flv/jobs/FlvJobOutput.h"

#include <algorithm>

namespace flv::media {

namespace {

// How many key frames are tried for one that is not nearly one colour: a
// long dark opening is passed, an all-black file still ends quickly.
constexpr std::size_t kMaxTries = 24;

JobResult Make(FlvFileReader& file, const ThumbnailOptions& options, KeyPicture& chosen,
               const JobControl& control)
{
    // Only as far into the file as the picture needs: up to the key frame
    // past the time asked for, or a few past a tenth of the duration when
    // the file's end tells it; else (a cut file) the whole walk finds it.
    KeyFrameLimit limit;
    std::uint32_t endMs = 0;
    const bool endKnown = options.timeMs < 0 && LastMediaTime(file, endMs);
    if (options.timeMs >= 0)
        limit = {options.timeMs, 1};
    else if (endKnown)
        limit = {endMs / 10, kMaxTries};
    VideoKeyFrames keys;
    JobResult r = FindVideoKeyFrames(file, keys, control, limit);
    if (!r.ok())
        return r;
    if (endKnown)
        keys.lastMs = std::max(keys.lastMs, endMs);
    KeyFrameDecoder decoder;
    r = decoder.Open(keys);
    if (!r.ok())
        return r;
    std::size_t first = 0;
    if (options.timeMs >= 0) {
        first = keys.Nearest(options.timeMs);
    } else {
        const std::int64_t tenth = keys.firstMs + (std::int64_t{keys.lastMs} - keys.firstMs) / 10;
        auto at = std::find_if(keys.frames.begin(), keys.frames.end(),
                               [&](const KeyFrame& k) { return k.pts() >= tenth; });
        first = at == keys.frames.end() ? keys.frames.size() - 1
                                        : static_cast<std::size_t>(at - keys.frames.begin());
    }
    const std::size_t tries = options.timeMs >= 0 ? keys.frames.size() : kMaxTries;
    std::vector<std::uint8_t> payload;
    JobResult failure;
    KeyPicture flat;
    Picture picture;
    // From the chosen key frame on; one that does not decode (damage) gives
    // its place to the next.
    for (std::size_t i = first, n = 0; i < keys.frames.size() && n < tries; ++i, ++n) {
        if (control.Cancelled())
            return JobFailure(JobStatus::Cancelled);
        if (!ReadKeyFrame(file, keys.frames[i], payload))
            return JobFailure(JobStatus::InputChanged);
        r = decoder.Decode(payload, keys.frames[i]);
        if (r.ok())
            r = decoder.Scale(options.size, picture);
        if (!r.ok()) {
            if (failure.ok())
                failure = r;
            continue;
        }
        if (options.timeMs >= 0 || !NearlyOneColour(picture)) {
            chosen = {std::move(picture), keys.frames[i].pts()};
            return {};
        }
        if (flat.picture.empty())
            flat = {picture, keys.frames[i].pts()};
    }
    if (!flat.picture.empty()) {
        chosen = std::move(flat);
        return {};
    }
    return failure.ok() ? JobFailure(JobStatus::BadStream, "no key frame decodes") : failure;
}

} // namespace

JobResult MakeThumbnail(const std::string& inPath, const ThumbnailOptions& options,
                        KeyPicture& picture, const JobControl& control)
{
    FlvFileReader file;
    JobResult r = OpenJobInput(inPath, file);
    if (!r.ok())
        return r;
    return Make(file, options, picture, control);
}

JobResult Thumbnail(const std::string& inPath, const std::string& outPath,
                    const ThumbnailOptions& options, const JobControl& control)
{
    FlvFileReader file;
    JobResult r = OpenJobInput(inPath, file);
    if (!r.ok())
        return r;
    KeyPicture chosen;
    r = Make(file, options, chosen, control);
    if (!r.ok())
        return r;
    return WritePng(chosen.picture, file.fd(), outPath);
}

} // namespace flv::media
