#include "flv/check/FlvCopyWriter.h"

#include "flv/container/FlvAmf0Writer.h"

namespace flv {

namespace {

constexpr std::uint32_t kLargestBody = 0xFFFFFF; // DataSize has 24 bits
constexpr std::size_t kLargestIndex = 500000;    // entries; about 9 MB of metadata
constexpr std::size_t kCopyBuffer = 1024 * 1024;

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

// The onMetaData body; `tagsStart` is where the first tag after it will be.
std::vector<std::uint8_t> MetaDataBody(const CopyLayout& layout, std::size_t indexEntries,
                                       bool otherKeys, std::uint64_t tagsStart)
{
    const FlvFacts& f = layout.facts;
    const MeasuredFacts& m = f.measured;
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
        bool kept = false;
        layout.ForEachOriginal([&](std::string_view key, const std::uint8_t* value, std::size_t n) {
            if (kept || key != name)
                return;
            kept = true;
            w.Name(std::string(key));
            w.RawBytes(value, n);
            ++count;
        });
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
    if (otherKeys) {
        auto overridden = [&](const std::string& name) {
            for (const FlvMetaData::Property& o : layout.overrides)
                if (o.name == name)
                    return true;
            return false;
        };
        layout.ForEachOriginal([&](std::string_view key, const std::uint8_t* value, std::size_t n) {
            const std::string name(key);
            if (IsMeasuredKey(name) || overridden(name))
                return;
            w.Name(name);
            w.RawBytes(value, n);
            ++count;
        });
        for (const FlvMetaData::Property& o : layout.overrides)
            if (!o.value.empty()) {
                w.Name(o.name);
                w.Raw(o.value);
                ++count;
            }
    }
    if (indexEntries > 0) {
        // Every entry when they all fit, else an even spread over the copy.
        const std::vector<CopyKeyFrame>& all = layout.index.entries();
        std::vector<double> positions, times;
        positions.reserve(indexEntries);
        times.reserve(indexEntries);
        for (std::size_t i = 0; i < indexEntries; ++i) {
            const CopyKeyFrame& k = all[i * all.size() / indexEntries];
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

} // namespace

void CopyIndex::Add(std::uint64_t at, std::uint32_t ms)
{
    if (m_seen++ % m_stride != 0)
        return;
    m_entries.push_back({at, ms});
    if (m_entries.size() > kLargestIndex)
        Thin();
}

void CopyIndex::Thin()
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_entries.size(); i += 2)
        m_entries[kept++] = m_entries[i];
    m_entries.resize(kept);
    m_stride *= 2;
}

void CopyLayout::ForEachOriginal(const MetaDataVisitor& visit) const
{
    if (!originalMetaData.empty()) {
        ForEachMetaDataProperty(originalMetaData.data(), originalMetaData.size(), visit);
        return;
    }
    for (const FlvMetaData::Property& p : facts.declared.properties)
        visit(p.name, p.value.data(), p.value.size());
}

void CopyLayout::AddTag(std::uint32_t bodySize, std::uint32_t ms, bool keyFrame)
{
    if (keyFrame)
        index.Add(tagBytes, ms);
    ++tags;
    tagBytes += kTagHeaderSize + bodySize + kPreviousTagSizeBytes;
}

// Its size does not depend on the positions, so laying it out with stand-in
// positions gives the size the real one will have.
std::vector<std::uint8_t> CopyMetaData(const CopyLayout& layout, std::size_t& indexed)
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

std::uint64_t FlvCopyWriter::Expected(const CopyLayout& layout, std::size_t metaDataBody)
{
    return TagsStart(metaDataBody) + layout.tagBytes;
}

FlvCopyWriter::FlvCopyWriter(const CopySink& sink, std::uint64_t expected)
    : m_sink(sink),
      m_capacity(static_cast<std::size_t>(expected < kCopyBuffer ? expected : kCopyBuffer))
{
    if (m_capacity == 0)
        m_capacity = 1;
    m_buffer.reserve(m_capacity);
    m_scratch.resize(m_capacity);
}

bool FlvCopyWriter::Begin(const CopyLayout& layout, const std::vector<std::uint8_t>& metaData)
{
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
    return Put(header, sizeof header) &&
           TagHeader(kTagScript, static_cast<std::uint32_t>(metaData.size()), 0) &&
           Put(metaData.data(), metaData.size()) &&
           EndTag(static_cast<std::uint32_t>(metaData.size()));
}

bool FlvCopyWriter::TagHeader(std::uint8_t type, std::uint32_t bodySize, std::uint32_t ms)
{
    std::uint8_t bytes[kTagHeaderSize];
    TagHeaderBytes(bytes, type, bodySize, ms);
    return Put(bytes, sizeof bytes);
}

bool FlvCopyWriter::EndTag(std::uint32_t bodySize)
{
    std::uint8_t previous[4];
    U32Bytes(previous, kTagHeaderSize + bodySize);
    return Put(previous, sizeof previous);
}

bool FlvCopyWriter::Put(const std::uint8_t* data, std::size_t n)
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

bool FlvCopyWriter::Flush()
{
    if (m_buffer.empty())
        return true;
    bool ok = m_sink(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
    return ok;
}

} // namespace flv
