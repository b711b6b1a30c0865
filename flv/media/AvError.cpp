#include "AvError.h"

extern "C" {
#include <libavutil/error.h>
}

namespace flv::media {

std::string AvErrorText(const std::string& what, int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return what + ": " + text;
}

JobResult AvFailure(const std::string& what, int error)
{
    return JobFailure(JobStatus::MediaFailed, AvErrorText(what, error));
}

} // namespace flv::media
