#include "flv/jobs/FlvEdit.h"

#include "flv/bitstream/FlvAvcConfig.h"
#include "flv/check/CheckWalk.h"
#include "flv/check/FlvCopyWriter.h"
#include "flv/container/FlvCuePoints.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvOutputFile.h"
#include "flv/jobs/FlvJobOutput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <memory>

namespace flv {

namespace {

constexpr std::int64_t kNoEnd = std::numeric_limits<std::int64_t>::max();
constexpr std::size_t kProbe = 64;              // body bytes that tell a tag's role
constexpr std::size_t kLargestConfig = 1 << 16; // a sequence header is far smaller
// Tags this far past a cut's end cannot belong to it: the mended timeline
// lets no track run further ahead of the other, so the walks stop there.
constexpr std::int64_t kPastTheEnd = CheckWalk::kLargestStep;

enum class Role
{
    Config,        // a decoder configuration (sequence header)
    EndOfSequence, // the mark a stream ends with
    Media,         // a picture, an audio packet, a command frame
    CuePoint,
    Script,
    Dropped,
};

// What one kept tag is, from the first bytes of its body.
Role RoleOf(const CheckedTag& tag, const std::uint8_t* probe, std::size_t size)
{
    if (!tag.keep || tag.metaData)
        return Role::Dropped;
    switch (tag.header.tagType & 0x1F) {
    case kTagVideo: {
        VideoTagHeader v;
        if (!ParseVideoTagHeader(probe, size, v))
            return Role::Media;
        if (v.sequenceStart)
            return Role::Config;
        const bool avcLike = v.codecId == kCodecAvc || v.codecId == kCodecHevc;
        if ((avcLike || v.enhanced) && !v.picture && v.packetType == 2)
            return Role::EndOfSequence;
        return Role::Media;
    }
    case kTagAudio:
        if (size >= 2 && (probe[0] >> 4) == kSoundFormatAac && probe[1] == 0)
            return Role::Config;
        return Role::Media;
    case kTagScript:
        return ScriptDataName(probe, size) == "onCuePoint" ? Role::CuePoint : Role::Script;
    }
    return Role::Dropped;
}

// What a first walk over one input finds: what its streams are, where its
// key frames and its end are (for a cut with an end, where the walk stopped
// past it).
struct Survey
{
    FlvFacts facts;
    std::uint64_t videoKey = 0; // codecKey + 1 of its first picture; 0: no video
    std::uint64_t audioFormat = 0;
    std::vector<std::uint8_t> videoConfig, audioConfig;
    std::int64_t keyAtOrBefore = -1; // the last key frame at or before the cut's start
    std::int64_t firstKey = -1;
    std::int64_t pictureAtOrAfter = -1; // the first picture at or after the cut's end
    std::uint64_t endMs = 0;
    // Where a part that follows starts: one frame after the last picture,
    // and after the last audio packet's time.
    std::uint64_t nextStartMs = 0;
    // For an exact start, by the pictures' presentation times: the key
    // frame at or before the start and the next one (decoding and
    // presentation times), the picture shown at the start, and the bytes
    // of the pictures from the one key frame to the other.
    struct Times
    {
        std::int64_t dts = -1, pts = -1;
    };
    Times startKey, nextKey;
    std::int64_t shownMs = -1;
    std::uint64_t gopBytes = 0, gopPictures = 0;
    std::uint64_t videoConfigAt = 0; // the first video sequence header's tag
    // Where a cut's later walks pick up: the walk as it stood at a key frame
    // far enough before the start that no tag of the span comes before it,
    // and the sequence headers in force there (video, audio). None: from
    // the file's start.
    std::shared_ptr<const CheckWalk> resume;
    std::vector<std::uint8_t> resumeConfigs[2];
};

// A walk as it stood after a key frame, for a cut to pick up from.
struct WalkAt
{
    std::int64_t ms;
    std::shared_ptr<const CheckWalk> walk;
    std::vector<std::uint8_t> configs[2];
};

// One kept tag of the copy: its time, and its body when it is written anew.
struct Kept
{
    std::uint8_t type = 0;
    std::uint32_t ms = 0;
    bool keyFrame = false;
    bool rewritten = false;
    std::vector<std::uint8_t> body;
};

struct Part
{
    std::string path;
    std::unique_ptr<FlvFileReader> reader = std::make_unique<FlvFileReader>();
    Survey survey;
    std::int64_t fromMs = 0; // the span kept, in the input's (mended) times
    std::int64_t toMs = kNoEnd;
    std::int64_t shiftMs = 0; // added to every time kept
    bool first = true;        // keeps the sequence headers (later parts share them)
    bool last = true;         // keeps the end of the sequence
    // An exact start: the source's pictures kept from this decoding time
    // (-1: by the span, as the other tags), the pictures encoded anew that
    // stand before them, and the sequence header that covers both.
    std::int64_t videoFromMs = -1;
    std::vector<Kept> inserted;
    std::vector<std::uint8_t> videoConfig;
    std::uint64_t videoConfigAt = 0;
};

// The body of the current tag, whole up to `most` bytes, into buffer.
std::size_t ReadWhole(CheckWalk& in, const CheckedTag& tag, std::vector<std::uint8_t>& buffer,
                      std::size_t most)
{
    const std::size_t wanted = std::min<std::size_t>(tag.header.dataSize, most);
    buffer.resize(wanted);
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t n = in.ReadBody(got, buffer.data() + got, wanted - got);
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// Where an exact start at targetMs finds its key frames.
void NotePicture(Survey& s, const CheckedTag& tag, const VideoTagHeader& v, std::int64_t targetMs)
{
    const std::int64_t pts = std::int64_t{tag.timestamp} + v.compositionTime;
    if (tag.keyFrame && pts <= targetMs) {
        s.startKey = {tag.timestamp, pts};
        s.nextKey = {};
        s.shownMs = pts;
        s.gopBytes = s.gopPictures = 0;
    } else if (tag.keyFrame && s.startKey.dts >= 0 && s.nextKey.dts < 0) {
        s.nextKey = {tag.timestamp, pts};
    }
    if (s.startKey.dts >= 0 && s.nextKey.dts < 0) {
        s.gopBytes += tag.header.dataSize;
        ++s.gopPictures;
        if (pts <= targetMs)
            s.shownMs = std::max(s.shownMs, pts);
    }
}

JobResult ReadSurvey(Part& part, std::int64_t targetMs, std::int64_t endMs = kNoEnd)
{
    CheckWalk in(*part.reader);
    const ScanResult scan = in.Begin();
    if (!scan.accepted())
        return NotFlvFailure(scan);
    Survey& s = part.survey;
    CheckedTag tag;
    std::vector<std::uint8_t> body;
    std::uint64_t lastAudio = 0; // just after the last audio packet's time
    // The walk at key frames up to the start, the earliest of them at
    // least kPastTheEnd before the last; the sequence headers seen so far.
    std::deque<WalkAt> keys;
    std::vector<std::uint8_t> configs[2];
    while (in.Next(tag)) {
        if (s.pictureAtOrAfter >= 0 && tag.timestamp >= s.pictureAtOrAfter + kPastTheEnd)
            break;
        if (!tag.keep)
            continue;
        const std::size_t got = ReadWhole(in, tag, body, kProbe);
        const Role role = RoleOf(tag, body.data(), got);
        const unsigned type = tag.header.tagType & 0x1F;
        if (role == Role::Config) {
            if (targetMs > 0)
                ReadWhole(in, tag, configs[type == kTagVideo ? 0 : 1], kLargestConfig);
            std::vector<std::uint8_t>& config = type == kTagVideo ? s.videoConfig : s.audioConfig;
            if (config.empty()) {
                if (type == kTagVideo)
                    s.videoConfigAt = tag.offset;
                ReadWhole(in, tag, config, kLargestConfig);
                if (config.empty())
                    config.push_back(0); // seen, even if empty
            }
        } else if (role == Role::Media && type == kTagVideo) {
            VideoTagHeader v;
            ParseVideoTagHeader(body.data(), got, v);
            if (v.picture && s.videoKey == 0)
                s.videoKey = std::uint64_t{v.codecKey()} + 1;
            if (v.picture && s.pictureAtOrAfter < 0 && tag.timestamp >= endMs)
                s.pictureAtOrAfter = tag.timestamp;
            if (v.picture)
                NotePicture(s, tag, v, targetMs);
            if (tag.keyFrame) {
                if (s.firstKey < 0)
                    s.firstKey = tag.timestamp;
                if (tag.timestamp <= targetMs)
                    s.keyAtOrBefore = tag.timestamp;
                // At most 64 or so copies of the walk, a few seconds apart.
                const std::int64_t spacing = std::max(kPastTheEnd / 2, targetMs / 64);
                if (targetMs > 0 && tag.timestamp <= targetMs &&
                    (keys.empty() || tag.timestamp >= keys.back().ms + spacing)) {
                    keys.push_back({tag.timestamp,
                                    std::make_shared<const CheckWalk>(in),
                                    {configs[0], configs[1]}});
                    while (keys.size() >= 2 && keys[1].ms + kPastTheEnd <= tag.timestamp)
                        keys.pop_front();
                }
            }
        } else if (role == Role::Media && type == kTagAudio) {
            if (s.audioFormat == 0)
                s.audioFormat = AudioFormatKey(body.data(), got);
            lastAudio = std::max<std::uint64_t>(lastAudio, std::uint64_t{tag.timestamp} + 1);
        }
    }
    if (in.readFailed())
        return ReadFailure(part.reader->errorNumber());
    // The earliest time a cut keeps: the key frame it starts at (an exact
    // start's audio, from --from, comes later).
    const std::int64_t firstKept = std::min(s.keyAtOrBefore, s.startKey.dts);
    if (!keys.empty() && keys.front().ms + kPastTheEnd <= firstKept) {
        s.resume = keys.front().walk;
        s.resumeConfigs[0] = std::move(keys.front().configs[0]);
        s.resumeConfigs[1] = std::move(keys.front().configs[1]);
    }
    in.Finish();
    s.facts = in.facts();
    const MeasuredFacts& m = s.facts.measured;
    s.endMs = m.endMs;
    const double rate = m.PictureRate();
    const std::uint64_t frame =
        rate > 0 ? static_cast<std::uint64_t>(std::llround(1000 / rate)) : 0;
    s.nextStartMs =
        m.pictures > 0 ? std::max<std::uint64_t>(m.lastPictureMs + frame, lastAudio) : s.endMs;
    return {};
}

std::string SizeText(const PictureSize& p)
{
    return p.known() ? std::to_string(p.width) + "x" + std::to_string(p.height) : "unknown";
}

std::string AudioText(const FlvInfo& m)
{
    return m.audioCodec + " " + std::to_string(m.sampleRate) + " Hz " +
           (m.channels >= 2 ? "stereo" : "mono");
}

// What differs between a part and the first, for people; empty when they
// can be joined.
std::string Difference(const Survey& first, const Survey& part)
{
    const MeasuredFacts& a = first.facts.measured;
    const MeasuredFacts& b = part.facts.measured;
    if ((first.videoKey != 0) != (part.videoKey != 0))
        return part.videoKey ? "it has video, the first has none"
                             : "it has no video, the first has";
    if ((first.audioFormat != 0) != (part.audioFormat != 0))
        return part.audioFormat ? "it has audio, the first has none"
                                : "it has no audio, the first has";
    if (first.videoKey != part.videoKey)
        return "video " + part.facts.record.videoCodec + ", the first " +
               first.facts.record.videoCodec;
    if (first.videoKey &&
        (a.picture.width != b.picture.width || a.picture.height != b.picture.height))
        return "picture " + SizeText(b.picture) + ", the first " + SizeText(a.picture);
    if (first.videoConfig != part.videoConfig)
        return "another video codec configuration (sequence header) than the first";
    if (first.audioFormat != part.audioFormat)
        return "audio " + AudioText(part.facts.record) + ", the first " +
               AudioText(first.facts.record);
    if (first.audioConfig != part.audioConfig)
        return "another audio codec configuration than the first";
    return {};
}

bool InSpan(const Part& p, std::int64_t ms)
{
    return ms >= p.fromMs && ms < p.toMs;
}

std::uint32_t Moved(const Part& p, std::int64_t ms)
{
    const std::int64_t out = ms + p.shiftMs;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(out, 0, 0xFFFFFFFF));
}

// Whether the copy keeps this tag, and how: the same answer in both passes.
bool Decide(const Part& p, const CheckedTag& tag, const std::uint8_t* probe, std::size_t size,
            Kept& kept)
{
    const Role role = RoleOf(tag, probe, size);
    kept = Kept{};
    kept.type = tag.header.tagType & 0x1F;
    kept.ms = Moved(p, tag.timestamp);
    switch (role) {
    case Role::Dropped:
        return false;
    case Role::Config:
        if (kept.type == kTagVideo && !p.videoConfig.empty()) {
            // The new pictures' configuration stands for the first one; the
            // source's own, repeated before them, would hide theirs.
            if (tag.offset == p.videoConfigAt) {
                kept.rewritten = true;
                kept.body = p.videoConfig;
                return true;
            }
            if (tag.timestamp < p.videoFromMs)
                return false;
        }
        return p.first && tag.timestamp < p.toMs;
    case Role::EndOfSequence:
        return p.last && InSpan(p, tag.timestamp);
    case Role::Media:
    case Role::Script:
        kept.keyFrame = tag.keyFrame;
        if (kept.type == kTagVideo && p.videoFromMs >= 0)
            return tag.timestamp >= p.videoFromMs && tag.timestamp < p.toMs;
        return InSpan(p, tag.timestamp);
    case Role::CuePoint:
        break;
    }
    std::optional<CuePoint> point = ParseOnCuePoint(probe, size, tag.timestamp);
    if (!point || !InSpan(p, std::llround(point->time * 1000)))
        return false;
    point->time = std::max(0.0, point->time + p.shiftMs / 1000.0);
    kept.rewritten = true;
    kept.body = OnCuePointBody(*point);
    return true;
}

class EditCopy
{
public:
    EditCopy(std::vector<Part>& parts, const JobControl& control)
        : m_parts(parts), m_control(control)
    {
        std::uint64_t total = 0;
        for (const Part& p : parts)
            total += p.reader->Size();
        m_meter = std::make_unique<ProgressMeter>(control, total * 3);
        m_done = total; // the survey is behind
    }

    JobResult Run(const CopySink& sink)
    {
        CopyLayout layout;
        if (JobResult r = Walk([&](CheckWalk& in, const Kept& k, std::uint32_t size) {
                AddToLayout(in, k, size, layout);
                return true;
            });
            !r.ok())
            return r;
        FinishLayout(layout);
        if (!layout.audio && !layout.video)
            return JobFailure(JobStatus::NothingToCopy, "nothing to copy in that span");
        std::size_t indexed = 0;
        const std::vector<std::uint8_t> metaData = CopyMetaData(layout, indexed);
        FlvCopyWriter out(sink, FlvCopyWriter::Expected(layout, metaData.size()));
        if (!out.Begin(layout, metaData))
            return WriteFailure(0);
        std::uint64_t tags = 0;
        bool writeFailed = false;
        JobResult r = Walk([&](CheckWalk& in, const Kept& k, std::uint32_t size) {
            ++tags;
            if (!out.TagHeader(k.type, size, k.ms))
                return !(writeFailed = true);
            if (k.rewritten) {
                if (!out.Body(k.body.data(), k.body.size()))
                    return !(writeFailed = true);
            } else {
                for (std::uint64_t at = 0; at < size;) {
                    const std::size_t got = in.ReadBody(at, out.scratch(), out.scratchSize());
                    if (got == 0)
                        return false;
                    if (!out.Body(out.scratch(), got))
                        return !(writeFailed = true);
                    at += got;
                }
            }
            if (!out.EndTag(size))
                return !(writeFailed = true);
            return true;
        });
        if (writeFailed)
            return WriteFailure(0);
        if (!r.ok())
            return r;
        if (tags != layout.tags)
            return JobFailure(JobStatus::InputChanged);
        if (!out.Flush())
            return WriteFailure(0);
        return {};
    }

private:
    // Every kept tag of every part, in order, to onTag (false: stop).
    template <typename OnTag> JobResult Walk(OnTag onTag)
    {
        std::vector<std::uint8_t> probe;
        for (Part& p : m_parts) {
            const Survey& s = p.survey;
            CheckWalk in = s.resume ? CheckWalk(*s.resume) : CheckWalk(*p.reader);
            if (!s.resume && !in.Begin().accepted())
                return JobFailure(JobStatus::InputChanged);
            CheckedTag tag;
            Kept kept;
            // Picked up past the start: the sequence headers in force there first.
            for (unsigned track = 0; s.resume && track < 2; ++track) {
                if (s.resumeConfigs[track].empty())
                    continue;
                kept = Kept{};
                kept.type = track == 0 ? kTagVideo : kTagAudio;
                kept.rewritten = true;
                kept.body =
                    track == 0 && !p.videoConfig.empty() ? p.videoConfig : s.resumeConfigs[track];
                if (!onTag(in, kept, static_cast<std::uint32_t>(kept.body.size())))
                    return WriteFailure(0);
            }
            // The pictures encoded anew go in among the source's tags by time.
            std::size_t next = 0;
            auto insertBefore = [&](std::int64_t ms) {
                for (; next < p.inserted.size() && p.inserted[next].ms < ms; ++next) {
                    const Kept& k = p.inserted[next];
                    if (!onTag(in, k, static_cast<std::uint32_t>(k.body.size())))
                        return false;
                }
                return true;
            };
            while (in.Next(tag)) {
                if (m_control.Cancelled())
                    return JobFailure(JobStatus::Cancelled);
                m_meter->Update(m_done + tag.offset);
                if (p.toMs != kNoEnd && tag.timestamp >= p.toMs + kPastTheEnd)
                    break;
                if (!tag.keep)
                    continue;
                const bool script = (tag.header.tagType & 0x1F) == kTagScript;
                const std::size_t got =
                    ReadWhole(in, tag, probe, script ? tag.header.dataSize : kProbe);
                if (!Decide(p, tag, probe.data(), got, kept))
                    continue;
                const std::uint32_t size = kept.rewritten
                                               ? static_cast<std::uint32_t>(kept.body.size())
                                               : tag.header.dataSize;
                if (!insertBefore(kept.ms) || !onTag(in, kept, size))
                    return p.reader->Failed() ? ReadFailure(p.reader->errorNumber())
                                              : JobFailure(JobStatus::ReadFailed,
                                                           "the file changed while it was read");
            }
            if (in.readFailed())
                return ReadFailure(p.reader->errorNumber());
            if (!insertBefore(kNoEnd))
                return WriteFailure(0);
            m_done += p.reader->Size();
        }
        return {};
    }

    void AddToLayout(CheckWalk& in, const Kept& k, std::uint32_t size, CopyLayout& layout)
    {
        TagHeader plain;
        plain.tagType = k.type;
        plain.dataSize = size;
        plain.timestamp = k.ms;
        const std::uint8_t* body = k.body.data();
        std::size_t got = k.body.size();
        if (!k.rewritten) {
            const std::size_t wanted = std::min<std::size_t>(m_measure.BodyWanted(plain), size);
            m_body.resize(wanted);
            got = 0;
            while (got < wanted) {
                const std::size_t n = in.ReadBody(got, m_body.data() + got, wanted - got);
                if (n == 0)
                    break;
                got += n;
            }
            body = m_body.data();
        }
        m_measure.Add(plain, body, got);
        layout.AddTag(size, k.ms, k.keyFrame);
        if (k.type == kTagAudio)
            layout.audio = true;
        else if (k.type == kTagVideo)
            layout.video = true;
    }

    void FinishLayout(CopyLayout& layout)
    {
        layout.facts.declared = m_parts.front().survey.facts.declared;
        m_measure.Finish(layout.facts.record);
        layout.facts.measured = m_measure.facts();
        layout.endMs = layout.facts.measured.endMs;
        // The metadata's cue points, moved with their parts.
        std::vector<CuePoint> points;
        bool declared = false;
        for (const Part& p : m_parts)
            for (CuePoint point : p.survey.facts.declared.cuePoints) {
                declared = true;
                if (!InSpan(p, std::llround(point.time * 1000)))
                    continue;
                point.time = std::max(0.0, point.time + p.shiftMs / 1000.0);
                points.push_back(std::move(point));
            }
        if (declared || !points.empty())
            layout.overrides.push_back({"cuePoints", points.empty() ? std::vector<std::uint8_t>{}
                                                                    : CuePointArrayValue(points)});
    }

    std::vector<Part>& m_parts;
    const JobControl& m_control;
    std::unique_ptr<ProgressMeter> m_meter;
    std::uint64_t m_done = 0;
    FlvMeasure m_measure;
    std::vector<std::uint8_t> m_body;
};

// The parts' readers opened, the output too (refused when it is an input),
// the copy written and put in place.
JobResult WriteParts(std::vector<Part>& parts, const std::string& outPath,
                     const JobControl& control)
{
    FlvOutputFile out;
    for (const Part& p : parts)
        if (OutputIsInput(p.reader->fd(), outPath))
            return JobFailure(JobStatus::SameFile, "output is the input");
    if (JobResult r = OpenJobOutput(parts.front().reader->fd(), outPath, -1, out); !r.ok())
        return r;
    int writeError = 0;
    EditCopy copy(parts, control);
    JobResult r = copy.Run([&](const std::uint8_t* data, std::size_t n) {
        if (out.Write(data, n))
            return true;
        writeError = out.errorNumber();
        return false;
    });
    if (r.status == JobStatus::WriteFailed)
        r = WriteFailure(writeError);
    if (!r.ok()) {
        out.Abort();
        return r;
    }
    if (!out.Commit())
        return WriteFailure(out.errorNumber());
    r.outputPath = outPath;
    return r;
}

JobResult OpenPart(const std::string& path, Part& part)
{
    part.path = path;
    return OpenJobInput(path, *part.reader);
}

// The source's pictures from the key frame at or before the start up to the
// next key frame (or the cut's end), to the re-encoder.
JobResult FeedPictures(Part& part, PictureReencoder& reencoder, const JobControl& control)
{
    const Survey& s = part.survey;
    const std::int64_t stopMs = std::min(s.nextKey.dts >= 0 ? s.nextKey.dts : kNoEnd, part.toMs);
    CheckWalk in = s.resume ? CheckWalk(*s.resume) : CheckWalk(*part.reader);
    if (!s.resume && !in.Begin().accepted())
        return JobFailure(JobStatus::InputChanged);
    CheckedTag tag;
    std::vector<std::uint8_t> body;
    while (in.Next(tag)) {
        if (control.Cancelled())
            return JobFailure(JobStatus::Cancelled);
        if (!tag.keep || tag.metaData || (tag.header.tagType & 0x1F) != kTagVideo ||
            tag.timestamp < s.startKey.dts)
            continue;
        if (tag.timestamp >= stopMs)
            break;
        const std::size_t got = ReadWhole(in, tag, body, tag.header.dataSize);
        VideoTagHeader v;
        if (ParseVideoTagHeader(body.data(), got, v) == 0 || !v.picture || v.dataOffset > got)
            continue;
        const std::int64_t dts = tag.timestamp;
        if (JobResult r = reencoder.Picture(body.data() + v.dataOffset, got - v.dataOffset, dts,
                                            dts + v.compositionTime, v.key());
            !r.ok())
            return r;
    }
    if (in.readFailed())
        return ReadFailure(part.reader->errorNumber());
    return {};
}

// The sequence header of an exact cut: the source's parameter sets and the
// new pictures' side by side.
JobResult MergedAvcConfig(const AvcConfig& source, const std::vector<std::uint8_t>& encoded,
                          std::vector<std::uint8_t>& body)
{
    AvcConfig merged = source;
    std::size_t added = 0;
    for (NalUnit& u : SplitNalUnits(encoded.data(), encoded.size())) {
        const unsigned type = u.empty() ? 0 : u[0] & 0x1F;
        if (type == 7 && u.size() > 3) {
            merged.level = std::max(merged.level, u[3]);
            merged.sps.push_back(std::move(u));
            ++added;
        } else if (type == 8) {
            merged.pps.push_back(std::move(u));
            ++added;
        }
    }
    if (added < 2 || merged.sps.size() > 31)
        return JobFailure(JobStatus::MediaFailed, "the encoder gave no SPS and PPS");
    body = {0x17, 0, 0, 0, 0};
    const std::vector<std::uint8_t> record = AvcConfigBytes(merged);
    body.insert(body.end(), record.begin(), record.end());
    return {};
}

// The pictures from the start up to the next key frame encoded anew as
// tags of the copy, the first a key frame at the start; the rest of the
// video is copied from that key frame on. count: the pictures encoded.
JobResult ReencodeStart(Part& part, std::int64_t fromMs, PictureReencoder& reencoder,
                        const JobControl& control, std::size_t& count)
{
    const Survey& s = part.survey;
    ReencodeRequest q;
    q.codecId = static_cast<unsigned>(s.videoKey - 1);
    const bool avc = q.codecId == kCodecAvc;
    std::optional<AvcConfig> config;
    if (avc) {
        if (s.videoConfig.size() > 5)
            config = ParseAvcConfig(s.videoConfig.data() + 5, s.videoConfig.size() - 5);
        if (!config)
            return JobFailure(JobStatus::BadStream, "the H.264 sequence header cannot be read");
        const std::optional<unsigned> id = FreeParameterSetId(*config);
        if (!id)
            return JobFailure(JobStatus::BadStream, "the H.264 parameter sets use every id");
        q.config.assign(s.videoConfig.begin() + 5, s.videoConfig.end());
        q.parameterSetId = *id;
    }
    const MeasuredFacts& m = s.facts.measured;
    q.width = m.picture.width;
    q.height = m.picture.height;
    q.pictureRate = m.PictureRate();
    if (s.gopPictures > 0 && q.pictureRate > 0)
        q.bitRate = static_cast<double>(s.gopBytes) * 8 * q.pictureRate / s.gopPictures;
    q.shownMs = s.shownMs;
    q.startMs = fromMs;
    q.endMs = std::min(s.nextKey.dts >= 0 ? s.nextKey.pts : kNoEnd, part.toMs);
    if (JobResult r = reencoder.Begin(q); !r.ok())
        return r;
    if (JobResult r = FeedPictures(part, reencoder, control); !r.ok())
        return r;
    Reencoded out;
    if (JobResult r = reencoder.Finish(out); !r.ok())
        return r;
    if (out.pictures.empty())
        return JobFailure(JobStatus::MediaFailed, "no picture from " +
                                                      CueTimeText(fromMs / 1000.0) +
                                                      " on could be decoded");
    // Decoding times: the presentation times, pressed before the next key
    // frame's when the source's pictures are reordered (its decoding time
    // is earlier than its presentation time).
    const std::size_t n = out.pictures.size();
    std::vector<std::int64_t> dts(n);
    for (std::size_t k = 0; k < n; ++k) {
        dts[k] = out.pictures[k].ms;
        if (s.nextKey.dts >= 0)
            dts[k] =
                std::min<std::int64_t>(dts[k], s.nextKey.dts - static_cast<std::int64_t>(n - k));
    }
    // The copy's time 0: the start, or earlier when a decoding time is.
    const std::int64_t origin = std::max<std::int64_t>(0, std::min(fromMs, dts.front()));
    part.shiftMs = -origin;
    part.inserted.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const ReencodedPicture& picture = out.pictures[k];
        Kept kept;
        kept.type = kTagVideo;
        kept.ms = Moved(part, dts[k]);
        kept.keyFrame = picture.key;
        kept.rewritten = true;
        kept.body.push_back(static_cast<std::uint8_t>((picture.key ? 0x10 : 0x20) | q.codecId));
        if (avc) {
            const std::int64_t cts = picture.ms - std::max<std::int64_t>(dts[k], origin);
            kept.body.insert(kept.body.end(),
                             {1, static_cast<std::uint8_t>(cts >> 16),
                              static_cast<std::uint8_t>(cts >> 8), static_cast<std::uint8_t>(cts)});
            const std::vector<std::uint8_t> sample = SampleOf(
                SplitNalUnits(picture.data.data(), picture.data.size()), config->lengthSize);
            if (sample.empty())
                return JobFailure(JobStatus::MediaFailed,
                                  "a picture encoded anew does not fit the source's NAL lengths");
            kept.body.insert(kept.body.end(), sample.begin(), sample.end());
        } else {
            kept.body.insert(kept.body.end(), picture.data.begin(), picture.data.end());
        }
        part.inserted.push_back(std::move(kept));
    }
    if (avc) {
        if (JobResult r = MergedAvcConfig(*config, out.config, part.videoConfig); !r.ok())
            return r;
        part.videoConfigAt = s.videoConfigAt;
    }
    part.videoFromMs = s.nextKey.dts >= 0 ? s.nextKey.dts : kNoEnd;
    count = n;
    return {};
}

// An exact start: audio and script tags from the start, the pictures shown
// from it on encoded anew up to the next key frame; note says what was done.
JobResult ExactStart(Part& part, std::int64_t fromMs, PictureReencoder* reencoder,
                     const JobControl& control, std::string& note)
{
    const Survey& s = part.survey;
    part.fromMs = fromMs;
    part.shiftMs = -fromMs;
    if (s.videoKey == 0)
        return {}; // sound alone is cut where asked
    const auto codec = static_cast<std::uint32_t>(s.videoKey - 1);
    if (codec != kCodecSorenson && codec != kCodecAvc)
        return JobFailure(JobStatus::UnsupportedFormat,
                          std::string("an exact cut encodes H.264 or Sorenson H.263 pictures "
                                      "anew, and this video is ") +
                              VideoCodecName(codec));
    if (!reencoder)
        return JobFailure(JobStatus::MediaFailed, "no encoder for an exact cut");
    if (s.startKey.dts < 0) {
        // Nothing before the first key frame decodes: the video starts there.
        const std::int64_t key = s.firstKey >= 0 ? s.firstKey : fromMs;
        part.videoFromMs = key;
        part.shiftMs = -std::min(fromMs, key);
        note = "0 pictures encoded anew: the video starts at its first key frame, at " +
               CueTimeText(key / 1000.0);
        return {};
    }
    if (s.startKey.pts == fromMs) {
        part.videoFromMs = s.startKey.dts;
        part.shiftMs = -std::min(fromMs, s.startKey.dts);
        note = "0 pictures encoded anew: a key frame starts at " + CueTimeText(fromMs / 1000.0);
        return {};
    }
    std::size_t count = 0;
    if (JobResult r = ReencodeStart(part, fromMs, *reencoder, control, count); !r.ok())
        return r;
    note = std::to_string(count) + (count == 1 ? " picture" : " pictures") +
           " encoded anew, from " + CueTimeText(fromMs / 1000.0) +
           (s.nextKey.dts >= 0 ? " to the key frame at " + CueTimeText(s.nextKey.pts / 1000.0)
                               : std::string(" on")) +
           "; the rest copied as it was";
    return {};
}

} // namespace

std::optional<double> ParseCutTime(const std::string& text)
{
    // Up to three fields split by ':', the last may have a fraction.
    double fields[3] = {0, 0, 0};
    int count = 0;
    std::size_t at = 0;
    for (;;) {
        const std::size_t colon = text.find(':', at);
        const std::string field = text.substr(at, colon == std::string::npos ? colon : colon - at);
        const bool last = colon == std::string::npos;
        if (field.empty() || count == 3)
            return std::nullopt;
        for (std::size_t i = 0; i < field.size(); ++i) {
            const char c = field[i];
            const bool digit = c >= '0' && c <= '9';
            if (!digit &&
                !(last && c == '.' && field.find('.') == i && i > 0 && i + 1 < field.size()))
                return std::nullopt;
        }
        fields[count++] = std::strtod(field.c_str(), nullptr);
        if (last)
            break;
        at = colon + 1;
    }
    // Minutes and seconds below 60 once there is a field before them.
    for (int i = 1; i < count; ++i)
        if (fields[i] >= 60)
            return std::nullopt;
    double seconds = 0;
    for (int i = 0; i < count; ++i)
        seconds = seconds * 60 + fields[i];
    return seconds;
}

JobResult CutFlv(const std::string& inPath, const std::string& outPath, const CutSpan& span,
                 const JobControl& control, PictureReencoder* reencoder)
{
    std::vector<Part> parts(1);
    Part& part = parts.front();
    if (JobResult r = OpenPart(inPath, part); !r.ok())
        return r;
    const std::int64_t fromMs = std::llround(span.from * 1000);
    const std::int64_t toMs = span.to ? std::llround(*span.to * 1000) : kNoEnd;
    if (JobResult r = ReadSurvey(part, fromMs, toMs); !r.ok())
        return r;
    const Survey& s = part.survey;
    if (fromMs >= static_cast<std::int64_t>(s.endMs))
        return JobFailure(JobStatus::NothingToCopy,
                          "nothing to copy from " + CueTimeText(span.from) + ": the file ends at " +
                              CueTimeText(s.endMs / 1000.0));
    // The audio ends where the pictures do.
    part.toMs = s.pictureAtOrAfter >= 0 ? s.pictureAtOrAfter : toMs;
    std::string note;
    if (span.exact) {
        if (JobResult r = ExactStart(part, fromMs, reencoder, control, note); !r.ok())
            return r;
    } else {
        std::int64_t start = fromMs;
        if (s.firstKey >= 0)
            start = s.keyAtOrBefore >= 0 ? s.keyAtOrBefore : s.firstKey;
        part.fromMs = start;
        part.shiftMs = -start;
        if (start < fromMs)
            note = "starts at the key frame at " + CueTimeText(start / 1000.0) + ", " +
                   CueTimeText((fromMs - start) / 1000.0) + " before the time asked for";
    }
    JobResult r = WriteParts(parts, outPath, control);
    if (r.ok() && !note.empty())
        r.notes.push_back(note);
    return r;
}

JobResult JoinFlv(const std::vector<std::string>& inPaths, const std::string& outPath,
                  const JobControl& control)
{
    std::vector<Part> parts(inPaths.size());
    std::int64_t shift = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        Part& p = parts[k];
        // The reason names the part.
        auto named = [&](JobResult r) {
            r.detail = "part " + std::to_string(k + 1) + " (" + inPaths[k] + "): " + ReasonText(r);
            r.input = ScanResult{};
            r.errorNumber = 0;
            return r;
        };
        if (JobResult r = OpenPart(inPaths[k], p); !r.ok())
            return named(r);
        if (JobResult r = ReadSurvey(p, 0); !r.ok())
            return named(r);
        if (k > 0) {
            const std::string differs = Difference(parts.front().survey, p.survey);
            if (!differs.empty())
                return named(JobFailure(JobStatus::PartsDiffer, differs));
        }
        p.first = k == 0;
        p.last = k + 1 == parts.size();
        p.shiftMs = shift;
        shift += static_cast<std::int64_t>(p.survey.nextStartMs);
    }
    return WriteParts(parts, outPath, control);
}

} // namespace flv
