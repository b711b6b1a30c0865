// The plot laid out once as rectangles and texts, so that the SVG written
// here and the PNG the media companion paints are the same picture: bars a
// second (or a column of seconds) with video under audio, key frames as
// ticks, gaps as shaded bands, findings as lines (errors and warnings in two
// colours), the time axis in the player's time format, the rate in kbit/s.
#pragma once

#include "flv/jobs/BitRatePlot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace flv {

// The movies' dark colours, 0xRRGGBB.
struct PlotColours
{
    std::uint32_t background = 0x1B1E23;
    std::uint32_t axis = 0x8A919C;
    std::uint32_t text = 0xC8CDD4;
    std::uint32_t video = 0x3D8FD6;
    std::uint32_t audio = 0x5DBB63;
    std::uint32_t keyFrame = 0xE8E8E8;
    std::uint32_t gap = 0x6A6F78;
    std::uint32_t error = 0xE5484D;
    std::uint32_t warning = 0xF2A93B;
};

struct SceneRect
{
    int x = 0, y = 0, width = 0, height = 0;
    std::uint32_t colour = 0;
    double opacity = 1;
};

enum class TextAnchor
{
    Start,
    Middle,
    End,
};

struct SceneText
{
    int x = 0, y = 0; // of the baseline
    int size = 11;    // pixels
    TextAnchor anchor = TextAnchor::Start;
    std::uint32_t colour = 0;
    std::string text;
};

struct PlotScene
{
    int width = 0, height = 0;
    std::uint32_t background = 0;
    std::vector<SceneRect> rects; // in drawing order
    std::vector<SceneText> texts;
};

inline constexpr int kPlotMinWidth = 200;
inline constexpr int kPlotMinHeight = 120;

PlotScene LayOutBitRatePlot(const BitRatePlot& plot, int width, int height,
                            const PlotColours& colours = {});

std::string PlotSceneSvg(const PlotScene& scene);

// "mm:ss" as the player's time field writes it: seconds rounded, minutes not
// carried into hours ("62:03").
std::string PlayerTimeText(std::int64_t ms);

} // namespace flv
