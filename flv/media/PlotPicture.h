// The plot's scene painted as a picture (for PNG): the same rectangles and
// texts the SVG holds, the texts drawn by FreeType.
#pragma once

#include "Picture.h"

#include "flv/jobs/BitRatePlotScene.h"
#include "flv/jobs/FlvJob.h"

#include <string>

namespace flv::media {

Picture PaintPlotScene(const PlotScene& scene);

// The plot of inPath as a width x height PNG at outPath.
JobResult PlotPng(const std::string& inPath, const std::string& outPath, int width, int height,
                  const JobControl& control = {});

} // namespace flv::media
