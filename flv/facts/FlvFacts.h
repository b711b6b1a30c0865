// Everything known of one file from one pass over its tags: the record the
// player shows, what the tags hold beyond it, and what the file's onMetaData
// declares of itself, so the two can be set side by side.
#pragma once

#include "flv/container/FlvFormat.h"
#include "flv/container/FlvMetaData.h"
#include "flv/facts/FlvIndexCheck.h"
#include "flv/facts/FlvInfo.h"
#include "flv/facts/FlvMeasure.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace flv {

class FlvByteSource;

struct FlvFacts
{
    FlvInfo record;           // what FlvInfo::Scan gives
    MeasuredFacts measured;   // what the tags hold
    bool hasMetaData = false; // an onMetaData tag was found (the first one is read)
    bool metaDataParsed = false;
    std::uint64_t metaDataOffset = 0;
    FlvMetaData declared;
    IndexCheckResult index; // the declared keyframes against the file's
    // The onCuePoint tags and the metadata's cuePoints, in time order.
    CuePointList cuePoints;
    // Bytes that the file lacks to end its last tag: it was cut short.
    std::uint64_t missingBytes = 0;
    // Bytes stepped over because they hold no good tag (damage in the middle).
    std::uint64_t skippedBytes = 0;
};

// The scan of FlvInfo::Scan; with facts, also the measured and declared
// facts. record.path is left as it is.
// Adds the cue point of a script tag's body when it is an onCuePoint.
void AddCuePointTag(FlvFacts& facts, const std::uint8_t* body, std::size_t size,
                    std::uint32_t tagMs);
// Adds the metadata's cuePoints, once it has been read.
void AddDeclaredCuePoints(FlvFacts& facts);

ScanResult ScanTags(FlvByteSource& source, FlvInfo& record, FlvFacts* facts);

ScanResult ReadFacts(const std::string& path, FlvFacts& out);
ScanResult ReadFactsFromBuffer(const std::uint8_t* data, std::size_t size, FlvFacts& out);

} // namespace flv
