// What the plot of a file shows, from one walk of the damage report's: the
// bytes of video and audio in each second, the key frames, the stretches
// where the timeline has nothing, and the report's findings where they are
// (errors and warnings apart). Seconds are the file's own timestamps, so
// damage is shown where it sits, not where a repair would move it.
#pragma once

#include "flv/jobs/FlvJob.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace flv {

struct PlotSecond
{
    std::uint64_t videoBytes = 0; // DataSize of the tags, as far as the file holds them
    std::uint64_t audioBytes = 0;
    std::uint32_t keyFrames = 0;
    std::uint32_t findings = 0;
};

enum class PlotLevel
{
    Error,   // damage: what is lost or cannot be read
    Warning, // plays, but is not as it should be
};

struct PlotFinding
{
    std::uint32_t ms = 0;
    PlotLevel level = PlotLevel::Error;
    std::string text; // "cut: ..." as check names it
};

struct PlotGap
{
    std::uint32_t fromMs = 0; // the last tag before it
    std::uint32_t toMs = 0;   // the first after it
};

struct BitRatePlot
{
    std::map<std::uint32_t, PlotSecond> seconds; // only those that hold something
    std::vector<std::uint32_t> keyFrameMs;
    std::vector<PlotGap> gaps;
    std::vector<PlotFinding> findings;
    std::uint64_t fileSize = 0;
    // One past the last second with anything in it; the plot's length.
    std::uint32_t Seconds() const { return seconds.empty() ? 0 : seconds.rbegin()->first + 1; }
};

// A stretch with no audio or video tag at least this long is a gap.
inline constexpr std::uint32_t kPlotGapMs = 2000;

class FlvFileReader;

JobResult ReadBitRatePlot(const std::string& path, BitRatePlot& plot,
                          const JobControl& control = {});
// The same of a file already open (a job that writes beside it).
JobResult ReadBitRatePlot(FlvFileReader& file, BitRatePlot& plot, const JobControl& control = {});

// The numbers behind the plot, a row a second from 0:
// "second,video_kbit,audio_kbit,keyframes,findings", given to sink a line
// at a time (a timeline that jumps days ahead makes millions of rows, never
// held at once); false when sink refused one.
bool WriteBitRatePlotCsv(const BitRatePlot& plot,
                         const std::function<bool(const std::string& line)>& sink);

// The plot as the Information movie draws it, in texts a window can send:
// rows "second,video_kbit,audio_kbit,keyframes,findings" a line, each of
// `step` seconds (1 unless the file is longer than maxRows seconds, when
// rows are summed and their rates are means); marks "ms,e" or "ms,w" a line;
// gaps "from_ms,to_ms" a line.
struct PlotTexts
{
    std::string rows;
    std::string marks;
    std::string gaps;
    std::uint32_t step = 1;
};
PlotTexts MakePlotTexts(const BitRatePlot& plot, std::uint32_t maxRows = 20000);

enum class PlotFormat
{
    Csv,
    Svg,
};

// The plot of inPath written to outPath as CSV or SVG (width x height), the
// safe way of every output.
JobResult WriteBitRatePlot(const std::string& inPath, const std::string& outPath, PlotFormat format,
                           int width, int height, const JobControl& control = {});

} // namespace flv
