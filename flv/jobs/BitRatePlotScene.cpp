#include "flv/jobs/BitRatePlotScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace flv {

namespace {

constexpr int kLeft = 58, kRight = 14, kTop = 24, kBottom = 30;

// 1, 2 or 5 times a power of ten, at or above v.
double NiceCeiling(double v)
{
    if (v <= 0)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(v)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (step * power >= v)
            return step * power;
    return 10 * power;
}

// Seconds between time labels: the first step of a clock's that leaves room.
std::uint32_t TimeStep(std::uint32_t seconds, int width)
{
    static const std::uint32_t kSteps[] = {1,   2,   5,   10,   15,   30,   60,    120,
                                           300, 600, 900, 1800, 3600, 7200, 18000, 36000};
    for (std::uint32_t step : kSteps)
        if (static_cast<double>(width) * step / std::max<std::uint32_t>(seconds, 1) >= 70)
            return step;
    return 86400 * ((seconds / 86400) / 10 + 1);
}

std::string KbitText(double kbit)
{
    char text[32];
    std::snprintf(text, sizeof text, kbit >= 10 || kbit == 0 ? "%.0f" : "%.1f", kbit);
    return text;
}

std::string Colour(std::uint32_t c)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", c & 0xFFFFFF);
    return text;
}

std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string PlayerTimeText(std::int64_t ms)
{
    if (ms < 0)
        ms = 0;
    std::int64_t minutes = ms / 60000;
    std::int64_t seconds = (ms - minutes * 60000 + 500) / 1000;
    if (seconds >= 60) {
        minutes += 1;
        seconds -= 60;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(minutes),
                  static_cast<long long>(seconds));
    return text;
}

PlotScene LayOutBitRatePlot(const BitRatePlot& plot, int width, int height,
                            const PlotColours& colours)
{
    PlotScene scene;
    scene.width = std::max(width, kPlotMinWidth);
    scene.height = std::max(height, kPlotMinHeight);
    scene.background = colours.background;
    const int x0 = kLeft, x1 = scene.width - kRight, y0 = kTop, y1 = scene.height - kBottom;
    const int plotWidth = x1 - x0, plotHeight = y1 - y0;
    const std::uint32_t seconds = std::max<std::uint32_t>(plot.Seconds(), 1);
    const auto xOf = [&](double s) {
        return x0 + static_cast<int>(std::lround(s * plotWidth / seconds));
    };

    // A bar a second, or a column of seconds when there are more seconds
    // than pixels (their mean rate).
    const int bars = static_cast<int>(std::min<std::uint32_t>(seconds, plotWidth));
    std::vector<double> video(bars), audio(bars);
    for (const auto& [s, row] : plot.seconds) {
        const int bar = static_cast<int>(std::uint64_t{s} * bars / seconds);
        video[bar] += row.videoBytes * 0.008;
        audio[bar] += row.audioBytes * 0.008;
    }
    double peak = 0;
    for (int b = 0; b < bars; ++b) {
        const double span = static_cast<double>(seconds) / bars;
        video[b] /= span;
        audio[b] /= span;
        peak = std::max(peak, video[b] + audio[b]);
    }
    const double top = NiceCeiling(peak);
    const auto yOf = [&](double kbit) {
        return y1 - static_cast<int>(std::lround(kbit * plotHeight / top));
    };

    // Gaps first, under the bars.
    for (const PlotGap& g : plot.gaps) {
        const int a = xOf(g.fromMs / 1000.0), b = std::max(xOf(g.toMs / 1000.0), a + 1);
        scene.rects.push_back({a, y0, b - a, plotHeight, colours.gap, 0.35});
    }
    for (int b = 0; b < bars; ++b) {
        const int a = x0 + b * plotWidth / bars, e = x0 + (b + 1) * plotWidth / bars;
        const int w = std::max(1, e - a - (bars * 3 <= plotWidth ? 1 : 0));
        const int yv = yOf(video[b]), ya = yOf(video[b] + audio[b]);
        if (yv < y1)
            scene.rects.push_back({a, yv, w, y1 - yv, colours.video, 1});
        if (ya < yv)
            scene.rects.push_back({a, ya, w, yv - ya, colours.audio, 1});
    }
    // Key frames as ticks standing on the axis, over the bars; one a pixel
    // column at most.
    int lastTick = -1;
    for (std::uint32_t ms : plot.keyFrameMs) {
        const int x = std::min(xOf(ms / 1000.0), x1 - 1);
        if (x == lastTick)
            continue;
        lastTick = x;
        scene.rects.push_back({x, y1 - 7, 1, 7, colours.keyFrame, 0.9});
    }
    // Findings over everything: warnings, then errors on top.
    for (PlotLevel level : {PlotLevel::Warning, PlotLevel::Error}) {
        int last = -1;
        for (const PlotFinding& f : plot.findings) {
            const int x = std::min(xOf(f.ms / 1000.0), x1 - 1);
            if (f.level != level || x == last)
                continue;
            last = x;
            scene.rects.push_back({x, y0, 2, plotHeight,
                                   level == PlotLevel::Error ? colours.error : colours.warning,
                                   0.9});
        }
    }
    // Axes and their texts.
    scene.rects.push_back({x0, y1, plotWidth, 1, colours.axis, 1});
    scene.rects.push_back({x0 - 1, y0, 1, plotHeight + 1, colours.axis, 1});
    for (double kbit : {top / 2, top}) {
        scene.rects.push_back({x0 - 4, yOf(kbit), 4, 1, colours.axis, 1});
        scene.texts.push_back(
            {x0 - 7, yOf(kbit) + 4, 10, TextAnchor::End, colours.text, KbitText(kbit)});
    }
    scene.texts.push_back({x0 - 7, y1 + 4, 10, TextAnchor::End, colours.text, "0"});
    scene.texts.push_back({4, y0 - 9, 10, TextAnchor::Start, colours.text, "kbit/s"});
    const std::uint32_t step = TimeStep(seconds, plotWidth);
    for (std::uint32_t s = 0; s <= seconds; s += step) {
        const int x = xOf(s);
        scene.rects.push_back({x, y1, 1, 3, colours.axis, 1});
        scene.texts.push_back({x, y1 + 19, 10, TextAnchor::Middle, colours.text,
                               PlayerTimeText(std::int64_t{s} * 1000)});
    }
    // The legend, right to left along the top.
    struct Key
    {
        const char* name;
        std::uint32_t colour;
    };
    const Key keys[] = {{"video", colours.video},        {"audio", colours.audio},
                        {"key frame", colours.keyFrame}, {"gap", colours.gap},
                        {"error", colours.error},        {"warning", colours.warning}};
    int x = x1;
    for (int k = static_cast<int>(std::size(keys)) - 1; k >= 0; --k) {
        const int textWidth = static_cast<int>(std::string(keys[k].name).size()) * 6;
        x -= textWidth;
        scene.texts.push_back({x, y0 - 9, 10, TextAnchor::Start, colours.text, keys[k].name});
        x -= 13;
        scene.rects.push_back({x, y0 - 17, 9, 9, keys[k].colour, 1});
        x -= 12;
    }
    return scene;
}

std::string PlotSceneSvg(const PlotScene& scene)
{
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      std::to_string(scene.width) + "\" height=\"" + std::to_string(scene.height) +
                      "\" viewBox=\"0 0 " + std::to_string(scene.width) + " " +
                      std::to_string(scene.height) + "\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"" + Colour(scene.background) + "\"/>\n";
    char opacity[32];
    for (const SceneRect& r : scene.rects) {
        svg += "<rect x=\"" + std::to_string(r.x) + "\" y=\"" + std::to_string(r.y) +
               "\" width=\"" + std::to_string(r.width) + "\" height=\"" + std::to_string(r.height) +
               "\" fill=\"" + Colour(r.colour) + "\"";
        if (r.opacity < 1) {
            std::snprintf(opacity, sizeof opacity, " fill-opacity=\"%.2f\"", r.opacity);
            svg += opacity;
        }
        svg += "/>\n";
    }
    for (const SceneText& t : scene.texts) {
        const char* anchor = t.anchor == TextAnchor::Start    ? "start"
                             : t.anchor == TextAnchor::Middle ? "middle"
                                                              : "end";
        svg += "<text x=\"" + std::to_string(t.x) + "\" y=\"" + std::to_string(t.y) +
               "\" font-family=\"sans-serif\" font-size=\"" + std::to_string(t.size) +
               "\" text-anchor=\"" + anchor + "\" fill=\"" + Colour(t.colour) + "\">" +
               Escaped(t.text) + "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace flv
