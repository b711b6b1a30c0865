#include "flv/jobs/FlvRepair.h"

#include "flv/check/CheckWalk.h"
#include "flv/container/FlvAmf0Writer.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvMemorySource.h"
#include "flv/io/FlvOutputFile.h"
#include "flv/jobs/FlvJobOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace flv {

namespace {

constexpr std::uint32_t kLargestBody = 0xFFFFFF; // DataSize has 24 bits
constexpr std::size_t kLargestIndex = 500000;    // entries; about 9 MB of metadata
constexpr std::size_t kCopyBuffer = 1024 * 1024;
constexpr std::uint64_t kTagsBetweenCancels = 1024;

// What the copy's metadata states from measurement; the original's values
// of these are stale and go. width, height and framerate stay when the
// copy cannot measure them.
const char* const kMeasuredKeys[] = {"duration",
                                     "filesize",
                                     "width",
                                     "height",
                                     "framerate",
                                     "videodatarate",
                                     "audiodatarate",
                                     "videocodecid",
                                     "audiocodecid",
                                     "audiosamplerate",
                                     "audiosamplesize",
                                     "stereo",
                                     "hasVideo",
                                     "hasAudio",
                                     "hasMetadata",
                                     "hasKeyframes",
                                     "canSeekToEnd",
                                     "lasttimestamp",
                                     "lastkeyframetimestamp",
                                     "lastkeyframelocation",
                                     "keyframes",
                                     "datasize",
                                     "videosize",
                                     "audiosize"};

bool IsMeasuredKey(const std::string& name)
{
    for (const char* key : kMeasuredKeys)
        if (name == key)
            return true;
    return false;
}

struct KeyFrameAt
{
    std::uint64_t at; // offset in the copy, counted from its first tag after the metadata
    std::uint32_t ms;
};

// The copy's key frames, thinned to every 2^k-th when there are more than
// the metadata can hold, so neither memory nor the index grows without end.
class IndexBuilder
{
public:
    void Add(std::uint64_t at, std::uint32_t ms)
    {
        if (m_seen++ % m_stride != 0)
            return;
        m_entries.push_back({at, ms});
        if (m_entries.size() > kLargestIndex)
            Thin();
    }
    void Thin()
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_entries.size(); i += 2)
            m_entries[kept++] = m_entries[i];
        m_entries.resize(kept);
        m_stride *= 2;
    }
    const std::vector<KeyFrameAt>& entries() const { return m_entries; }

private:
    std::vector<KeyFrameAt> m_entries;
    std::uint64_t m_stride = 1;
    std::uint64_t m_seen = 0;
};

// What the first pass finds: the copy's content, measured, and its layout.
struct Layout
{
    FlvFacts facts; // of the copy's tags, with their new timestamps
    bool audio = false;
    bool video = false;
    std::uint64_t endMs = 0;
    std::uint64_t tags = 0;
    std::uint64_t dropped = 0;
    std::uint64_t tagBytes = 0; // the kept tags with their PreviousTagSizes
    IndexBuilder index;
    std::vector<std::string> mends;
};

std::string Count(std::uint64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::vector<std::string> MendsOf(const CheckWalk& walk, std::size_t indexed)
{
    const FindingList& f = walk.findings();
    std::vector<std::string> mends;
    auto n = [&](FindingKind k) { return f.count(k); };
    if (n(FindingKind::HeaderFlags))
        mends.push_back("the header's audio and video flags set from the content");
    if (n(FindingKind::DataOffset))
        mends.push_back("DataOffset set to 9");
    if (n(FindingKind::PreviousTagSize))
        mends.push_back(
            Count(n(FindingKind::PreviousTagSize), "PreviousTagSize", "PreviousTagSizes") +
            " set right");
    if (n(FindingKind::Cut))
        mends.push_back("the cut end of the file set right");
    if (n(FindingKind::Unreadable))
        mends.push_back(Count(n(FindingKind::Unreadable), "stretch", "stretches") +
                        " of bytes that are no tag dropped");
    if (n(FindingKind::TagType))
        mends.push_back(
            Count(n(FindingKind::TagType), "tag of an unknown type", "tags of unknown types") +
            " dropped");
    if (n(FindingKind::Encrypted))
        mends.push_back(Count(n(FindingKind::Encrypted), "encrypted tag", "encrypted tags") +
                        " dropped");
    if (n(FindingKind::StreamId))
        mends.push_back(Count(n(FindingKind::StreamId), "StreamID", "StreamIDs") + " set to 0");
    if (walk.timestampsMoved())
        mends.push_back(Count(walk.timestampsMoved(), "break", "breaks") +
                        " in the timeline closed");
    if (walk.droppedForFormat())
        mends.push_back(Count(walk.droppedForFormat(), "tag", "tags") +
                        " of a second codec or format dropped");
    if (n(FindingKind::Script))
        mends.push_back(Count(n(FindingKind::Script), "script tag that does not parse",
                              "script tags that do not parse") +
                        " dropped");
    mends.push_back("onMetaData written from the measured values, with " +
                    Count(indexed, "key frame", "key frames") + " in its index");
    return mends;
}

ScanResult Plan(CheckWalk& walk, Layout& layout, const JobControl& control)
{
    ScanResult scan = walk.Begin();
    if (!scan.accepted())
        return scan;
    CheckedTag tag;
    std::uint64_t seen = 0;
    while (walk.Next(tag)) {
        if (++seen % kTagsBetweenCancels == 0 && control.Cancelled())
            return scan;
        if (!tag.keep) {
            ++layout.dropped;
            continue;
        }
        if (tag.keyFrame)
            layout.index.Add(layout.tagBytes, tag.timestamp);
        ++layout.tags;
        layout.tagBytes += kTagHeaderSize + tag.header.dataSize + kPreviousTagSizeBytes;
    }
    walk.Finish();
    layout.facts = walk.facts();
    layout.audio = walk.keptAudioTags() > 0;
    layout.video = walk.keptVideoTags() > 0;
    layout.endMs = layout.facts.measured.endMs;
    return scan;
}

// The onMetaData body; `tagsStart` is where the first tag after it will be.
std::vector<std::uint8_t> MetaDataBody(const Layout& layout, std::size_t indexEntries,
                                       bool otherKeys, std::uint64_t tagsStart)
{
    const FlvFacts& f = layout.facts;
    const MeasuredFacts& m = f.measured;
    const FlvMetaData& original = f.declared;
    std::vector<std::uint8_t> props;
    FlvAmf0Writer w(props);
    std::uint32_t count = 0;
    auto number = [&](const char* name, double v) {
        w.Name(name);
        w.Number(v);
        ++count;
    };
    auto flag = [&](const char* name, bool v) {
        w.Name(name);
        w.Boolean(v);
        ++count;
    };
    auto keepOriginal = [&](const char* name) {
        for (const FlvMetaData::Property& p : original.properties)
            if (p.name == name) {
                w.Name(p.name);
                w.Raw(p.value);
                ++count;
                return;
            }
    };
    const std::uint64_t fileSize = tagsStart + layout.tagBytes;
    number("duration", layout.endMs / 1000.0);
    if (m.picture.known()) {
        number("width", m.picture.width);
        number("height", m.picture.height);
    } else {
        keepOriginal("width");
        keepOriginal("height");
    }
    if (layout.video) {
        number("videodatarate", f.record.videoBitRate / 1000.0);
        if (m.PictureRate() > 0)
            number("framerate", m.PictureRate());
        else
            keepOriginal("framerate");
        if (m.hasVideo())
            number("videocodecid", m.firstVideo.codecKey());
    }
    if (layout.audio && m.hasAudio()) {
        number("audiodatarate", f.record.audioBitRate / 1000.0);
        number("audiosamplerate", f.record.sampleRate);
        number("audiosamplesize", (f.record.audioHeader & 2) ? 16 : 8);
        flag("stereo", f.record.channels >= 2);
        number("audiocodecid", f.record.audioHeader >> 4);
    }
    number("filesize", static_cast<double>(fileSize));
    flag("hasVideo", layout.video);
    flag("hasAudio", layout.audio);
    flag("hasMetadata", true);
    flag("hasKeyframes", indexEntries > 0);
    number("lasttimestamp", m.maxTimestamp / 1000.0);
    if (otherKeys)
        for (const FlvMetaData::Property& p : original.properties)
            if (!IsMeasuredKey(p.name)) {
                w.Name(p.name);
                w.Raw(p.value);
                ++count;
            }
    if (indexEntries > 0) {
        // Every entry when they all fit, else an even spread over the copy.
        const std::vector<KeyFrameAt>& all = layout.index.entries();
        std::vector<double> positions, times;
        positions.reserve(indexEntries);
        times.reserve(indexEntries);
        for (std::size_t i = 0; i < indexEntries; ++i) {
            const KeyFrameAt& k = all[i * all.size() / indexEntries];
            positions.push_back(static_cast<double>(tagsStart + k.at));
            times.push_back(k.ms / 1000.0);
        }
        w.Name("keyframes");
        w.BeginObject();
        w.Name("filepositions");
        w.NumberArray(positions);
        w.Name("times");
        w.NumberArray(times);
        w.EndObject();
        ++count;
    }
    std::vector<std::uint8_t> body;
    FlvAmf0Writer b(body);
    b.String("onMetaData");
    b.BeginEcmaArray(count);
    body.insert(body.end(), props.begin(), props.end());
    b.EndObject();
    return body;
}

// Where the copy's tags start after a metadata body of this size.
std::uint64_t TagsStart(std::size_t metaDataBody)
{
    return kFileHeaderSize + kPreviousTagSizeBytes + kTagHeaderSize + metaDataBody +
           kPreviousTagSizeBytes;
}

// The metadata body: the index shrinks (then the other keys go) until it
// fits in a tag. Its size does not depend on the positions, so laying it
// out with stand-in positions gives the size the real one will have.
std::vector<std::uint8_t> FinalMetaData(const Layout& layout, std::size_t& indexed)
{
    indexed = layout.index.entries().size();
    bool others = true;
    for (;;) {
        const std::size_t size = MetaDataBody(layout, indexed, others, 0).size();
        if (size <= kLargestBody || (indexed == 0 && !others)) {
            std::vector<std::uint8_t> body = MetaDataBody(layout, indexed, others, TagsStart(size));
            return body;
        }
        if (indexed > 1)
            indexed /= 2;
        else if (others)
            others = false;
        else
            indexed = 0;
    }
}

// Buffers the copy for its sink, in pieces of up to `capacity` bytes.
class Output
{
public:
    Output(const RepairSink& sink, std::size_t capacity) : m_sink(sink), m_capacity(capacity)
    {
        m_buffer.reserve(capacity);
    }
    bool Put(const std::uint8_t* data, std::size_t n)
    {
        m_written += n;
        while (n > 0) {
            std::size_t room = m_capacity - m_buffer.size();
            std::size_t take = n < room ? n : room;
            m_buffer.insert(m_buffer.end(), data, data + take);
            data += take;
            n -= take;
            if (m_buffer.size() == m_capacity && !Flush())
                return false;
        }
        return true;
    }
    bool Flush()
    {
        if (m_buffer.empty())
            return true;
        bool ok = m_sink(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }
    std::uint64_t written() const { return m_written; }

private:
    const RepairSink& m_sink;
    std::size_t m_capacity;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_written = 0;
};

void TagHeaderBytes(std::uint8_t out[kTagHeaderSize], std::uint8_t type, std::uint32_t size,
                    std::uint32_t ms)
{
    out[0] = type;
    out[1] = static_cast<std::uint8_t>(size >> 16);
    out[2] = static_cast<std::uint8_t>(size >> 8);
    out[3] = static_cast<std::uint8_t>(size);
    out[4] = static_cast<std::uint8_t>(ms >> 16);
    out[5] = static_cast<std::uint8_t>(ms >> 8);
    out[6] = static_cast<std::uint8_t>(ms);
    out[7] = static_cast<std::uint8_t>(ms >> 24);
    out[8] = out[9] = out[10] = 0;
}

void U32Bytes(std::uint8_t out[4], std::uint32_t v)
{
    out[0] = static_cast<std::uint8_t>(v >> 24);
    out[1] = static_cast<std::uint8_t>(v >> 16);
    out[2] = static_cast<std::uint8_t>(v >> 8);
    out[3] = static_cast<std::uint8_t>(v);
}

JobResult Fail(JobStatus status, int errorNumber = 0)
{
    return JobFailure(status, {}, errorNumber);
}

} // namespace

JobResult RepairSource(FlvByteSource& in, const RepairSink& sink, const JobControl& control,
                       RepairCounts* counts)
{
    JobResult result;
    Layout layout;
    CheckWalk plan(in);
    const ScanResult scan = Plan(plan, layout, control);
    if (control.Cancelled())
        return Fail(JobStatus::Cancelled);
    if (!scan.accepted() || plan.readFailed())
        return InputRefused(
            in.Failed() || plan.readFailed() ? JobStatus::ReadFailed : JobStatus::NotFlv, scan);
    std::size_t indexed = 0;
    const std::vector<std::uint8_t> metaData = FinalMetaData(layout, indexed);

    // A small file needs no buffer of the full size.
    const std::uint64_t expected = TagsStart(metaData.size()) + layout.tagBytes;
    const std::size_t buffered =
        static_cast<std::size_t>(expected < kCopyBuffer ? expected : kCopyBuffer);
    Output out(sink, buffered);
    std::uint8_t header[kFileHeaderSize + kPreviousTagSizeBytes] = {
        'F',
        'L',
        'V',
        1,
        static_cast<std::uint8_t>((layout.audio ? 0x04 : 0) | (layout.video ? 0x01 : 0)),
        0,
        0,
        0,
        kFileHeaderSize,
        0,
        0,
        0,
        0};
    std::uint8_t tagHeader[kTagHeaderSize], previous[4];
    TagHeaderBytes(tagHeader, kTagScript, static_cast<std::uint32_t>(metaData.size()), 0);
    U32Bytes(previous, static_cast<std::uint32_t>(kTagHeaderSize + metaData.size()));
    if (!out.Put(header, sizeof header) || !out.Put(tagHeader, sizeof tagHeader) ||
        !out.Put(metaData.data(), metaData.size()) || !out.Put(previous, sizeof previous))
        return Fail(JobStatus::WriteFailed);

    // The second pass makes the same decisions, or the file changed.
    CheckWalk copy(in);
    if (!copy.Begin().accepted())
        return Fail(in.Failed() ? JobStatus::ReadFailed : JobStatus::InputChanged);
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[buffered]);
    ProgressMeter meter(control, layout.tagBytes);
    CheckedTag tag;
    std::uint64_t tags = 0, bytes = 0;
    while (copy.Next(tag)) {
        if (!tag.keep)
            continue;
        if (tags % kTagsBetweenCancels == 0) {
            if (control.Cancelled())
                return Fail(JobStatus::Cancelled);
            meter.Update(bytes);
        }
        const std::uint32_t size = tag.header.dataSize;
        TagHeaderBytes(tagHeader, tag.header.tagType & 0x1F, size, tag.timestamp);
        if (!out.Put(tagHeader, sizeof tagHeader))
            return Fail(JobStatus::WriteFailed);
        for (std::uint64_t at = 0; at < size;) {
            std::size_t got = copy.ReadBody(at, buffer.get(), buffered);
            if (got == 0)
                return Fail(in.Failed() ? JobStatus::ReadFailed : JobStatus::InputChanged);
            if (!out.Put(buffer.get(), got))
                return Fail(JobStatus::WriteFailed);
            at += got;
        }
        U32Bytes(previous, kTagHeaderSize + size);
        if (!out.Put(previous, sizeof previous))
            return Fail(JobStatus::WriteFailed);
        ++tags;
        bytes += kTagHeaderSize + std::uint64_t{size} + kPreviousTagSizeBytes;
    }
    if (copy.readFailed())
        return Fail(JobStatus::ReadFailed);
    if (tags != layout.tags || bytes != layout.tagBytes)
        return Fail(JobStatus::InputChanged);
    if (!out.Flush())
        return Fail(JobStatus::WriteFailed);
    meter.Update(bytes);
    result.notes = MendsOf(plan, indexed);
    if (counts) {
        counts->tagsKept = layout.tags;
        counts->tagsDropped = layout.dropped;
        counts->keyFramesIndexed = indexed;
        counts->bytesWritten = out.written();
    }
    return result;
}

namespace {

JobResult Write(FlvFileReader& reader, FlvOutputFile& file, const JobControl& control,
                RepairCounts* counts)
{
    int writeError = 0;
    JobResult r = RepairSource(
        reader,
        [&](const std::uint8_t* data, std::size_t n) {
            if (file.Write(data, n))
                return true;
            writeError = file.errorNumber();
            return false;
        },
        control, counts);
    if (!r.ok()) {
        if (r.status == JobStatus::WriteFailed)
            r.errorNumber = writeError;
        else if (r.status == JobStatus::ReadFailed)
            r.errorNumber = reader.errorNumber();
        file.Abort();
        return r;
    }
    if (!file.Commit())
        return Fail(JobStatus::WriteFailed, file.errorNumber());
    return r;
}

} // namespace

JobResult RepairFile(const std::string& inPath, const std::string& outPath,
                     const JobControl& control, RepairCounts* counts)
{
    FlvFileReader reader;
    JobResult r = OpenJobInput(inPath, reader);
    if (!r.ok())
        return r;
    FlvOutputFile file;
    r = OpenJobOutput(reader.fd(), outPath, -1, file);
    if (!r.ok())
        return r;
    r = Write(reader, file, control, counts);
    if (r.ok())
        r.outputPath = outPath;
    return r;
}

JobResult RepairToDescriptor(const std::string& inPath, int outFd, const JobControl& control,
                             RepairCounts* counts)
{
    FlvFileReader reader;
    JobResult r = OpenJobInput(inPath, reader);
    if (!r.ok())
        return r;
    FlvOutputFile file;
    r = OpenJobOutput(reader.fd(), {}, outFd, file);
    if (!r.ok())
        return r;
    return Write(reader, file, control, counts);
}

JobResult RepairBuffer(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                       RepairCounts* counts)
{
    FlvMemorySource source(data, size);
    return RepairSource(
        source,
        [&out](const std::uint8_t* p, std::size_t n) {
            out.insert(out.end(), p, p + n);
            return true;
        },
        {}, counts);
}

} // namespace flv
