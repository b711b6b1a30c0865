#include "SheetJob.h"

#include "KeyFrameDecoder.h"
#include "PngFile.h"
#include "TextPainter.h"
#include "VideoKeyFrames.h"

#include "flv/facts/FlvFacts.h"
#include "flv/facts/FlvInfoTexts.h"
#include "flv/jobs/BitRatePlotScene.h"
#include "flv/jobs/FlvJobOutput.h"

#include <algorithm>

namespace flv::media {

namespace {

constexpr Rgb kBackground{24, 26, 30};
constexpr Rgb kText{230, 232, 236};
constexpr Rgb kDim{150, 156, 166};
constexpr Rgb kLabelBox{0, 0, 0};
constexpr int kGap = 8;

std::string BaseName(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TextOf(const FlvInfoTexts& texts, const char* name)
{
    for (const FlvInfoText& t : texts)
        if (std::string(t.name) == name)
            return t.text;
    return {};
}

// The two lines under the name: the file, then its streams.
void HeaderLines(const FlvFacts& facts, const VideoKeyFrames& keys, int width, int height,
                 std::string& first, std::string& second)
{
    const FlvInfoTexts texts = MakeInfoTexts(facts.record);
    first = "Duration " + TextOf(texts, "duration") + "   Size " + TextOf(texts, "filesize") +
            "   Picture " + std::to_string(width) + "\xC3\x97" + std::to_string(height);
    second = "Video " + keys.codec.Name();
    const std::string rate = TextOf(texts, "video_framerate");
    if (!rate.empty())
        second += ", " + rate + " fps";
    const std::string videoKbps = TextOf(texts, "video_bitrate");
    if (!videoKbps.empty())
        second += ", " + videoKbps + " kbit/s";
    const std::string audio = TextOf(texts, "audio_codec");
    if (facts.measured.hasAudio() && !audio.empty()) {
        second += "   Audio " + audio;
        const std::string hz = TextOf(texts, "audio_samplerate");
        if (!hz.empty())
            second += ", " + hz + " Hz";
        const std::string channels = TextOf(texts, "audio_channels");
        if (!channels.empty())
            second += ", " + channels;
        const std::string kbps = TextOf(texts, "audio_bitrate");
        if (!kbps.empty())
            second += ", " + kbps + " kbit/s";
    }
}

} // namespace

JobResult MakeSheet(const std::string& inPath, const SheetOptions& options, Picture& sheet,
                    const JobControl& control)
{
    FlvFacts facts;
    const ScanResult scan = ReadFacts(inPath, facts);
    FlvFileReader file;
    JobResult r = OpenJobInput(inPath, file);
    if (!r.ok())
        return r;
    if (!scan.accepted())
        return NotFlvFailure(scan);
    VideoKeyFrames keys;
    r = FindVideoKeyFrames(file, keys, control);
    if (!r.ok())
        return r;
    KeyFrameDecoder decoder;
    r = decoder.Open(keys);
    if (!r.ok())
        return r;

    const int count = options.columns * options.rows;
    const int cellWidth =
        std::max(16, (options.width - kGap * (options.columns + 1)) / options.columns);
    const std::int64_t start = keys.firstMs;
    const std::int64_t span = std::max<std::int64_t>(1, std::int64_t{keys.lastMs} - keys.firstMs);

    TextPainter text;
    const int titleSize = std::clamp(options.width / 50, 11, 28);
    const int lineSize = std::clamp(options.width / 72, 9, 20);
    const int headerHeight = text.ok() ? kGap + titleSize + 2 * (lineSize + 6) + kGap : kGap;

    std::vector<std::uint8_t> payload;
    // The cells' shape from the first picture that decodes, from the first
    // cell's key frame on (damage may have taken the first few).
    const auto time = [&](int i) { return start + span * (2 * i + 1) / (2 * count); };
    int pictureWidth = 0, pictureHeight = 0;
    for (std::size_t k = keys.Nearest(time(0)), n = 0; k < keys.frames.size() && n < 24; ++k, ++n) {
        if (!ReadKeyFrame(file, keys.frames[k], payload))
            return JobFailure(JobStatus::InputChanged);
        r = decoder.Decode(payload, keys.frames[k]);
        if (r.ok()) {
            const AVFrame* f = decoder.frame();
            FitInto(f->width, f->height, f->sample_aspect_ratio.num, f->sample_aspect_ratio.den,
                    1 << 20, pictureWidth, pictureHeight);
            break;
        }
    }
    if (!r.ok())
        return r;
    const int cellHeight =
        std::max(1, static_cast<int>(std::int64_t{cellWidth} * pictureHeight / pictureWidth));
    std::string first, second;
    HeaderLines(facts, keys, pictureWidth, pictureHeight, first, second);
    sheet = Picture(options.width, headerHeight + options.rows * (cellHeight + kGap), kBackground);
    Picture cell;
    for (int i = 0; i < count; ++i) {
        if (control.Cancelled())
            return JobFailure(JobStatus::Cancelled);
        // Even times: the middle of each of count equal parts.
        const KeyFrame& key = keys.frames[keys.Nearest(time(i))];
        if (!ReadKeyFrame(file, key, payload))
            return JobFailure(JobStatus::InputChanged);
        const bool decoded = decoder.Decode(payload, key).ok();
        const int x = kGap + (i % options.columns) * (cellWidth + kGap);
        const int y = headerHeight + (i / options.columns) * (cellHeight + kGap);
        // A key frame that does not decode (damage) leaves its place dark.
        if (decoded && decoder.ScaleTo(cellWidth, cellHeight, cell).ok())
            sheet.Put(cell, x, y);
        if (text.ok()) {
            text.SetPixelSize(lineSize);
            const std::string label = PlayerTimeText(key.pts());
            const int labelWidth = text.Width(label) + 8;
            const int lx = x + cellWidth - labelWidth - 4, ly = y + cellHeight - lineSize - 10;
            for (int row = ly; row < ly + lineSize + 6; ++row)
                for (int col = lx; col < lx + labelWidth; ++col)
                    sheet.Blend(col, row, kLabelBox, 160);
            text.Draw(sheet, lx + 4, ly + lineSize + 1, label, kText);
        }
    }
    if (text.ok()) {
        text.SetPixelSize(titleSize);
        const int textWidth = options.width - 2 * kGap;
        int y = kGap + titleSize;
        text.Draw(sheet, kGap, y, text.Fit(BaseName(inPath), textWidth), kText);
        text.SetPixelSize(lineSize);
        y += lineSize + 8;
        text.Draw(sheet, kGap, y, text.Fit(first, textWidth), kDim);
        y += lineSize + 6;
        text.Draw(sheet, kGap, y, text.Fit(second, textWidth), kDim);
    }
    return {};
}

JobResult Sheet(const std::string& inPath, const std::string& outPath, const SheetOptions& options,
                const JobControl& control)
{
    Picture sheet;
    JobResult r = MakeSheet(inPath, options, sheet, control);
    if (!r.ok())
        return r;
    FlvFileReader file;
    r = OpenJobInput(inPath, file);
    if (!r.ok())
        return r;
    return WritePng(sheet, file.fd(), outPath);
}

} // namespace flv::media
