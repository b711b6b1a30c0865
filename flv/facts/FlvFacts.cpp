#include "flv/facts/FlvFacts.h"

#include "flv/container/FlvTagWalker.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvMemorySource.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace flv {

void AddCuePointTag(FlvFacts& facts, const std::uint8_t* body, std::size_t size,
                    std::uint32_t tagMs)
{
    if (ScriptDataName(body, size) != "onCuePoint")
        return;
    if (std::optional<CuePoint> point = ParseOnCuePoint(body, size, tagMs))
        facts.cuePoints.Add(std::move(*point));
}

void AddDeclaredCuePoints(FlvFacts& facts)
{
    for (const CuePoint& point : facts.declared.cuePoints)
        facts.cuePoints.Add(point);
}

ScanResult ScanTags(FlvByteSource& source, FlvInfo& record, FlvFacts* facts)
{
    record.fileSize = static_cast<std::int64_t>(source.Size());
    FlvTagWalker walker(source);
    ScanResult result = walker.Begin();
    if (!result.accepted())
        return result;

    FlvMeasure measure;
    FlvIndexCheck index;
    std::vector<std::uint8_t> body(FlvPictureProbe::kBodyWanted);
    TagHeader tag;
    while (walker.Next(tag)) {
        std::size_t wanted = measure.BodyWanted(tag);
        // Script tags are read whole: the first onMetaData, and cue points.
        const bool script = facts && tag.tagType == kTagScript;
        const bool metaData = script && !facts->hasMetaData;
        if (script)
            wanted = tag.dataSize;
        if (wanted > tag.dataSize)
            wanted = tag.dataSize;
        if (wanted > body.size()) {
            // Only as much as the file still holds: a DataSize cannot make
            // the scan take memory for bytes that are not there.
            if (wanted > walker.BodyPresent())
                wanted = walker.BodyPresent();
            if (wanted > body.size())
                body.resize(wanted);
        }
        // Bodies are looked at in place when the source allows it.
        const std::uint8_t* at = wanted ? walker.ViewBody(wanted) : nullptr;
        std::size_t got = wanted;
        if (!at) {
            got = wanted ? walker.ReadBody(body.data(), wanted) : 0;
            at = body.data();
        }
        // A tag cut by the end of the file counts the bytes it has.
        TagHeader counted = tag;
        counted.dataSize = walker.BodyPresent();
        measure.Add(counted, at, got);
        if (!facts)
            continue;
        if (metaData && ScriptDataName(at, got) == "onMetaData") {
            facts->hasMetaData = true;
            facts->metaDataOffset = walker.TagOffset();
            facts->metaDataParsed = ParseOnMetaData(at, got, facts->declared, false);
            AddDeclaredCuePoints(*facts);
            if (facts->declared.keyframes.wellFormed) {
                index.Begin(facts->declared.keyframes, source, facts->metaDataOffset);
                walker.Resume();
            }
        }
        if (script)
            AddCuePointTag(*facts, at, got, tag.timestamp);
        if (tag.tagType == kTagVideo && measure.lastVideo().key())
            index.KeyFrame(walker.TagOffset());
    }
    measure.Finish(record);
    // A file cut while it was read: what was read counts, and the size is
    // the one it was found to have.
    record.fileSize = static_cast<std::int64_t>(source.Size());
    if (facts) {
        facts->measured = measure.facts();
        index.Finish(source.Size());
        facts->index = index.result();
        facts->missingBytes = walker.MissingBytes();
        facts->skippedBytes = walker.SkippedBytes();
    }
    return result;
}

ScanResult ReadFacts(const std::string& path, FlvFacts& out)
{
    out = FlvFacts{};
    out.record.path = path;
    FlvFileReader reader;
    if (!reader.Open(path))
        return reader.refusal();
    return ScanTags(reader, out.record, &out);
}

ScanResult ReadFactsFromBuffer(const std::uint8_t* data, std::size_t size, FlvFacts& out)
{
    out = FlvFacts{};
    FlvMemorySource source(data, size);
    return ScanTags(source, out.record, &out);
}

} // namespace flv
