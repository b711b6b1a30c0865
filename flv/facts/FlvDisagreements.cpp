#include "flv/facts/FlvDisagreements.h"

#include "flv/bitstream/FlvCodecs.h"
#include "flv/facts/FlvInfoTexts.h"

#include "platform/flash/protocol/Value.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace flv {

namespace {

bool Within(double declared, double measured, double absolute, double relative)
{
    return std::fabs(declared - measured) <= std::max(absolute, relative * std::fabs(measured));
}

std::string Num(double v)
{
    return flash::NumberToText(v);
}

std::string Fixed2(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

std::int64_t Ms(double seconds)
{
    if (!(seconds > -1e15 && seconds < 1e15))
        return seconds > 0 ? 999999999999999 : 0;
    return static_cast<std::int64_t>(std::llround(seconds * 1000));
}

// A declared time as a duration text; one that is no number says so, where
// it read as 00:00.000.
std::string DeclaredTime(double seconds)
{
    return std::isnan(seconds) ? std::string("no number") : FormatDuration(Ms(seconds));
}

std::int64_t Whole(double v)
{
    if (!(v > -1e18 && v < 1e18))
        return v > 0 ? 999999999999999999 : 0;
    return static_cast<std::int64_t>(std::llround(v));
}

std::string VideoCodecOf(double id)
{
    // A CodecID below 16 is named even when unknown; a FourCC only when known.
    if (id == std::floor(id) && id >= 0 && id < 16)
        return VideoCodecName(static_cast<std::uint32_t>(id));
    if (id == std::floor(id) && id >= 0 && id < 4294967296.0) {
        std::string name = VideoCodecName(static_cast<std::uint32_t>(id));
        if (name != VideoCodecName(0))
            return name;
    }
    return "codec " + Num(id);
}

std::string AudioCodecOf(double id)
{
    if (id == std::floor(id) && id >= 0 && id < 16)
        return AudioCodecName(static_cast<unsigned>(id));
    return "codec " + Num(id);
}

class Comparison
{
public:
    explicit Comparison(const FlvFacts& f) : m_f(f), m_cut(LooksCut(f)) {}

    std::vector<Disagreement> Run()
    {
        const FlvMetaData& d = m_f.declared;
        const FlvInfo& r = m_f.record;
        const MeasuredFacts& m = m_f.measured;
        // What the file holds: up to the end of its media.
        const std::int64_t endMs = static_cast<std::int64_t>(m.endMs);
        const double endSeconds = endMs / 1000.0;
        if (auto v = d.Number("duration"); v && !Within(*v, endSeconds, 1.0, 0.02))
            Add("duration", "holds " + Num(endSeconds),
                "Duration: says " + DeclaredTime(*v) + ", holds " + FormatDuration(endMs) +
                    CutReason(*v > endSeconds));
        // The last timestamp is the latest audio or video tag's own.
        const std::int64_t heldMs = m.maxTimestamp;
        const double seconds = heldMs / 1000.0;
        if (auto v = d.Number("filesize");
            v && !Within(*v, static_cast<double>(r.fileSize), 1024, 0.01))
            Add("filesize", "holds " + std::to_string(r.fileSize),
                "FLV size: says " + FormatFileSize(Whole(*v)) + ", holds " +
                    FormatFileSize(r.fileSize) + CutReason(*v > r.fileSize));
        if (m.picture.known())
            CompareSize(d.Number("width"), d.Number("height"));
        if (auto v = d.Number("framerate");
            v && *v > 0 && m.PictureRate() > 0 && !Within(*v, m.PictureRate(), 0, 0.02))
            Add("framerate", "holds " + Num(std::round(m.PictureRate() * 1000) / 1000),
                "Frame rate: says " + Fixed2(*v) + ", holds " + Fixed2(m.PictureRate()));
        CompareRate("videodatarate", "Video bit rate", r.videoBitRate, m.hasVideo());
        CompareRate("audiodatarate", "Audio bit rate", r.audioBitRate, m.hasAudio());
        CompareCodecs();
        if (auto v = d.Number("audiosamplerate");
            v && *v > 0 && m.hasAudio() && !Within(*v, r.sampleRate, 0, 0.01))
            Add("audiosamplerate", "holds " + std::to_string(r.sampleRate),
                "Sample rate: says " + Num(*v) + ", holds " + std::to_string(r.sampleRate));
        if (auto v = d.Boolean("stereo"); v && m.hasAudio() && *v != (r.channels >= 2))
            Add("stereo", r.channels >= 2 ? "holds true" : "holds false",
                std::string("Channels: says ") + (*v ? "Stereo" : "Mono") + ", holds " +
                    FormatChannels(r.channels));
        if (auto v = d.Boolean("hasKeyframes"); v && *v != (m.keyFrames > 0))
            Add("hasKeyframes", m.keyFrames > 0 ? "holds true" : "holds false",
                std::string("Key frames: says ") + (*v ? "yes" : "none") + ", holds " +
                    (m.keyFrames > 0 ? std::to_string(m.keyFrames) : "none"));
        if (auto v = d.Number("lasttimestamp"); v && !Within(*v, seconds, 1.0, 0.02))
            Add("lasttimestamp", "holds " + Num(seconds),
                "Last timestamp: says " + DeclaredTime(*v) + ", holds " + FormatDuration(heldMs) +
                    CutReason(*v > seconds));
        CompareIndex();
        return std::move(m_out);
    }

private:
    void Add(const char* key, std::string holds, std::string line)
    {
        m_out.push_back({key, std::move(holds), std::move(line)});
    }

    std::string CutReason(bool saysMore) const
    {
        return saysMore && m_cut ? " (the file is cut)" : "";
    }

    void CompareSize(std::optional<double> width, std::optional<double> height)
    {
        const PictureSize& p = m_f.measured.picture;
        const bool wrongWidth = width && *width != p.width;
        const bool wrongHeight = height && *height != p.height;
        if (!wrongWidth && !wrongHeight)
            return;
        auto side = [](std::optional<double> v) { return v ? Num(*v) : std::string("?"); };
        const std::string line = "Dimension: says " + side(width) + " x " + side(height) +
                                 ", holds " + std::to_string(p.width) + " x " +
                                 std::to_string(p.height);
        if (wrongWidth)
            Add("width", "holds " + std::to_string(p.width), line);
        if (wrongHeight)
            Add("height", "holds " + std::to_string(p.height), wrongWidth ? "" : line);
    }

    void CompareRate(const char* key, const char* label, std::int32_t measured, bool present)
    {
        auto v = m_f.declared.Number(key);
        if (!v || *v <= 0 || !present)
            return;
        const double kbps = measured / 1000.0;
        if (Within(*v, kbps, 0, 0.25))
            return;
        Add(key, "holds " + Num(std::round(kbps * 10) / 10),
            std::string(label) + ": says " + Num(std::round(*v)) + " kbps, holds " +
                FormatKilobits(measured) + " kbps");
    }

    void CompareCodecs()
    {
        const MeasuredFacts& m = m_f.measured;
        if (auto v = m_f.declared.Number("videocodecid")) {
            const double held = m.firstVideo.codecKey();
            if (m.hasVideo() ? *v != held : *v != 0)
                Add("videocodecid", m.hasVideo() ? "holds " + Num(held) : "holds no video",
                    "Video encoder: says " + VideoCodecOf(*v) + ", holds " +
                        (m.hasVideo() ? m_f.record.videoCodec : std::string("no video")));
        }
        if (auto v = m_f.declared.Number("audiocodecid")) {
            const double held = m_f.record.audioHeader >> 4;
            if (m.hasAudio() ? *v != held : *v != 0)
                Add("audiocodecid", m.hasAudio() ? "holds " + Num(held) : "holds no audio",
                    "Audio encoder: says " + AudioCodecOf(*v) + ", holds " +
                        (m.hasAudio() ? m_f.record.audioCodec : std::string("no audio")));
        }
    }

    void CompareIndex()
    {
        const KeyframeIndex& k = m_f.declared.keyframes;
        if (!k.present)
            return;
        if (!k.wellFormed) {
            Add("keyframes", "not readable",
                "Key frame index: not readable (filepositions and times do not match)");
            return;
        }
        const IndexCheckResult& i = m_f.index;
        if (i.elsewhere() == 0 && i.pastEnd == 0)
            return;
        const std::string text = IndexMissText(i);
        Add("keyframes", text, "Key frame index: " + text);
    }

    const FlvFacts& m_f;
    bool m_cut;
    std::vector<Disagreement> m_out;
};

} // namespace

std::string IndexMissText(const IndexCheckResult& index)
{
    const std::string of = " of " + std::to_string(index.entries);
    auto part = [&](std::uint64_t n, const char* what) {
        return std::to_string(n) + of + (index.entries == 1 ? " position is " : " positions are ") +
               what;
    };
    std::string text;
    if (index.elsewhere() > 0)
        text = part(index.elsewhere(), "not key frames");
    if (index.pastEnd > 0)
        text += (text.empty() ? "" : "; ") + part(index.pastEnd, "past the end of the file");
    return text;
}

bool LooksCut(const FlvFacts& facts)
{
    if (facts.missingBytes > 0)
        return true;
    auto size = facts.declared.Number("filesize");
    return size && *size > static_cast<double>(facts.record.fileSize);
}

std::vector<Disagreement> FindDisagreements(const FlvFacts& facts)
{
    if (!facts.hasMetaData)
        return {};
    return Comparison(facts).Run();
}

std::vector<std::string> DisagreementLines(const FlvFacts& facts)
{
    std::vector<std::string> lines;
    for (const Disagreement& d : FindDisagreements(facts))
        if (!d.line.empty())
            lines.push_back(d.line);
    return lines;
}

} // namespace flv
