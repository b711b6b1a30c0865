#include "flv/jobs/FlvJob.h"

namespace flv {

JobResult JobFailure(JobStatus status, std::string message, int errorNumber)
{
    JobResult r;
    r.status = status;
    r.message = std::move(message);
    r.errorNumber = errorNumber;
    return r;
}

} // namespace flv
