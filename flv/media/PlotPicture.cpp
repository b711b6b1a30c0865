#include "PlotPicture.h"

#include "PngFile.h"
#include "TextPainter.h"

#include "flv/io/FlvFileReader.h"
#include "flv/jobs/FlvJobOutput.h"

#include <algorithm>
#include <cmath>

namespace flv::media {

namespace {

Rgb RgbOf(std::uint32_t c)
{
    return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(c)};
}

} // namespace

Picture PaintPlotScene(const PlotScene& scene)
{
    Picture picture(scene.width, scene.height, RgbOf(scene.background));
    for (const SceneRect& r : scene.rects) {
        if (r.opacity >= 1) {
            picture.Fill(r.x, r.y, r.width, r.height, RgbOf(r.colour));
            continue;
        }
        const unsigned coverage = static_cast<unsigned>(std::lround(r.opacity * 255));
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.height, picture.height); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.width, picture.width); ++x)
                picture.Blend(x, y, RgbOf(r.colour), coverage);
    }
    TextPainter painter;
    for (const SceneText& t : scene.texts) {
        painter.SetPixelSize(t.size);
        const int width = painter.Width(t.text);
        const int x = t.anchor == TextAnchor::Start    ? t.x
                      : t.anchor == TextAnchor::Middle ? t.x - width / 2
                                                       : t.x - width;
        painter.Draw(picture, x, t.y, t.text, RgbOf(t.colour));
    }
    return picture;
}

JobResult PlotPng(const std::string& inPath, const std::string& outPath, int width, int height,
                  const JobControl& control)
{
    FlvFileReader file;
    JobResult r = OpenJobInput(inPath, file);
    BitRatePlot plot;
    if (r.ok())
        r = ReadBitRatePlot(file, plot, control);
    if (!r.ok())
        return r;
    return WritePng(PaintPlotScene(LayOutBitRatePlot(plot, width, height)), file.fd(), outPath);
}

} // namespace flv::media
