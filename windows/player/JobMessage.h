// The closing message of a copy made by a media job: success with the
// output's name and the job's notes, or the failure's one-line reason.
#pragma once

#include "flv/jobs/FlvJob.h"

#include <string>

class QWidget;

void ShowJobMessage(QWidget* owner, const flv::JobResult& result, const std::string& filePath,
                    unsigned succeededId, unsigned failedId);
