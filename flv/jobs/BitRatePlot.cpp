#include "flv/jobs/BitRatePlot.h"

#include "flv/check/CheckWalk.h"
#include "flv/io/FlvFileReader.h"
#include "flv/jobs/BitRatePlotScene.h"
#include "flv/jobs/FlvJobOutput.h"

#include <algorithm>
#include <cstdio>

namespace flv {

namespace {

// Where the walk stood, to place the findings, which name byte offsets, on
// the time line.
struct OffsetTime
{
    std::uint64_t offset;
    std::uint32_t ms;
};

// What concerns the whole file (its header, the metadata, the index) has
// no place on the time line.
bool HasPlace(FindingKind kind)
{
    return kind != FindingKind::HeaderFlags && kind != FindingKind::MetaData &&
           kind != FindingKind::KeyframeIndex && kind != FindingKind::Declared;
}

} // namespace

JobResult ReadBitRatePlot(const std::string& path, BitRatePlot& plot, const JobControl& control)
{
    FlvFileReader file;
    JobResult r = OpenJobInput(path, file);
    if (!r.ok())
        return r;
    return ReadBitRatePlot(file, plot, control);
}

JobResult ReadBitRatePlot(FlvFileReader& file, BitRatePlot& plot, const JobControl& control)
{
    plot = {};
    CheckWalk walk(file);
    walk.KeepProperties(false);
    const ScanResult scan = walk.Begin();
    if (!scan.accepted())
        return NotFlvFailure(scan);
    plot.fileSize = file.Size();
    ProgressMeter meter(control, file.Size());
    std::vector<OffsetTime> places;
    CheckedTag tag;
    PlotSecond* second = nullptr;
    std::uint32_t secondAt = 0;
    bool anyMedia = false;
    std::uint32_t lastMediaMs = 0;
    std::uint64_t tags = 0;
    while (walk.Next(tag)) {
        if (++tags % 4096 == 0) {
            if (control.Cancelled())
                return JobFailure(JobStatus::Cancelled, "cancelled");
            meter.Update(tag.offset);
        }
        const unsigned type = tag.header.tagType & 0x1F;
        if (type != 8 && type != 9)
            continue;
        const std::uint32_t ms = tag.header.timestamp;
        const std::uint32_t s = ms / 1000;
        if (!second || s != secondAt) {
            second = &plot.seconds[s];
            secondAt = s;
        }
        // A place each tenth of a second: findings stand within 100 ms of
        // where they are, and an hour needs 36 000 places.
        if (places.empty() || places.back().ms / 100 != ms / 100)
            places.push_back({tag.offset, ms});
        const std::uint64_t body =
            tag.offset + 11 < plot.fileSize ? plot.fileSize - tag.offset - 11 : 0;
        const std::uint64_t bytes = std::min<std::uint64_t>(tag.header.dataSize, body);
        (type == 9 ? second->videoBytes : second->audioBytes) += bytes;
        if (tag.keyFrame) {
            ++second->keyFrames;
            plot.keyFrameMs.push_back(ms);
        }
        if (anyMedia && ms > lastMediaMs && ms - lastMediaMs >= kPlotGapMs)
            plot.gaps.push_back({lastMediaMs, ms});
        if (!anyMedia || ms > lastMediaMs)
            lastMediaMs = ms;
        anyMedia = true;
    }
    walk.Finish();
    if (walk.readFailed())
        return ReadFailure(file.errorNumber());
    for (const Finding& f : walk.findings().Sorted()) {
        // Notes are advice about the file, not a place in it.
        if (!HasPlace(f.kind) || f.level == FindingLevel::Note)
            continue;
        auto at =
            std::upper_bound(places.begin(), places.end(), f.offset,
                             [](std::uint64_t o, const OffsetTime& p) { return o < p.offset; });
        const std::uint32_t ms = at == places.begin() ? 0 : std::prev(at)->ms;
        ++plot.seconds[ms / 1000].findings;
        plot.findings.push_back(
            {ms, f.level == FindingLevel::Error ? PlotLevel::Error : PlotLevel::Warning,
             std::string(FindingName(f.kind)) + (f.detail.empty() ? "" : ": " + f.detail)});
    }
    meter.Update(file.Size());
    return {};
}

bool WriteBitRatePlotCsv(const BitRatePlot& plot,
                         const std::function<bool(const std::string& line)>& sink)
{
    if (!sink("second,video_kbit,audio_kbit,keyframes,findings\n"))
        return false;
    auto next = plot.seconds.begin();
    char line[128];
    const PlotSecond none;
    for (std::uint32_t s = 0; s < plot.Seconds(); ++s) {
        const PlotSecond& row =
            next != plot.seconds.end() && next->first == s ? (next++)->second : none;
        // kbit = bytes x 8 / 1000: three decimals hold it exactly.
        std::snprintf(line, sizeof line, "%u,%.3f,%.3f,%u,%u\n", s, row.videoBytes * 0.008,
                      row.audioBytes * 0.008, row.keyFrames, row.findings);
        if (!sink(line))
            return false;
    }
    return true;
}

PlotTexts MakePlotTexts(const BitRatePlot& plot, std::uint32_t maxRows)
{
    PlotTexts texts;
    const std::uint32_t seconds = plot.Seconds();
    texts.step =
        std::max<std::uint32_t>(1, (seconds + maxRows - 1) / std::max<std::uint32_t>(maxRows, 1));
    char line[128];
    auto next = plot.seconds.begin();
    for (std::uint32_t s = 0; s < seconds; s += texts.step) {
        PlotSecond sum;
        for (; next != plot.seconds.end() && next->first < s + texts.step; ++next) {
            sum.videoBytes += next->second.videoBytes;
            sum.audioBytes += next->second.audioBytes;
            sum.keyFrames += next->second.keyFrames;
            sum.findings += next->second.findings;
        }
        const std::uint32_t span = std::min(texts.step, seconds - s);
        std::snprintf(line, sizeof line, "%u,%.3f,%.3f,%u,%u\n", s, sum.videoBytes * 0.008 / span,
                      sum.audioBytes * 0.008 / span, sum.keyFrames, sum.findings);
        texts.rows += line;
    }
    for (const PlotFinding& f : plot.findings) {
        std::snprintf(line, sizeof line, "%u,%c\n", f.ms, f.level == PlotLevel::Error ? 'e' : 'w');
        texts.marks += line;
    }
    for (const PlotGap& g : plot.gaps) {
        std::snprintf(line, sizeof line, "%u,%u\n", g.fromMs, g.toMs);
        texts.gaps += line;
    }
    return texts;
}

JobResult WriteBitRatePlot(const std::string& inPath, const std::string& outPath, PlotFormat format,
                           int width, int height, const JobControl& control)
{
    FlvFileReader file;
    JobResult r = OpenJobInput(inPath, file);
    BitRatePlot plot;
    if (r.ok())
        r = ReadBitRatePlot(file, plot, control);
    FlvOutputFile out;
    if (r.ok())
        r = OpenJobOutput(file.fd(), outPath, -1, out);
    if (!r.ok())
        return r;
    const auto write = [&](const std::string& text) {
        return out.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    const bool written = format == PlotFormat::Csv
                             ? WriteBitRatePlotCsv(plot, write)
                             : write(PlotSceneSvg(LayOutBitRatePlot(plot, width, height)));
    if (!written || !out.Commit()) {
        const int error = out.errorNumber();
        out.Abort();
        return WriteFailure(error);
    }
    r.outputPath = outPath;
    return r;
}

} // namespace flv
