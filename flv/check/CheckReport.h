// The damage report of one file: every fault found in one pass, and a
// summary. A plain value with no shared state, so many files can be checked
// at once from several threads.
#pragma once

#include "flv/check/CheckWalk.h"
#include "flv/check/FlvFindings.h"
#include "flv/container/FlvFormat.h"
#include "flv/facts/FlvFacts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace flv {

class FlvByteSource;

struct CheckReport
{
    ScanResult scan;         // not accepted: cannot be opened or is not FLV
    bool readFailed = false; // a read failed on the way (errorNumber says why)
    int errorNumber = 0;
    std::vector<Finding>
        findings; // in file order; beyond FindingList::kKept of a kind, counted only
    std::uint64_t totalFindings = 0;
    std::array<std::uint64_t, kFindingKinds> counts{};
    std::array<std::uint64_t, kFindingLevels> levels{}; // findings of each level
    std::uint64_t tags = 0;                             // tags found
    FlvFacts facts;       // what the readable tags hold, and the metadata; the path
    bool stopped = false; // asked to stop before the end: the report is partial

    bool readable() const { return scan.accepted() && !readFailed; }
    bool sound() const { return readable() && totalFindings == 0; }
    // An error was found: damage, not only advice or a file that plays.
    bool damaged() const { return levels[static_cast<std::size_t>(FindingLevel::Error)] > 0; }
    std::uint64_t count(FindingLevel level) const
    {
        return levels[static_cast<std::size_t>(level)];
    }
};

// Sees each whole key frame's tag as the walk passes it: where they lie
// comes from the one pass, with no second one (and no call for every tag).
using KeyFrameObserver = std::function<void(const CheckedTag&)>;

// Without keepProperties, facts.declared.properties stays empty: a report
// that only reads the findings and the declared values needs none of them,
// and a hostile tag of a million keys would make them ten times its size.
// A stop asked for ends the walk within a few thousand tags (the player's
// check of a file it has already left need not run to the end of a large one).
CheckReport CheckFile(const std::string& path, bool keepProperties = true,
                      std::stop_token stop = {}, const KeyFrameObserver& keyFrames = {});
CheckReport CheckBuffer(const std::uint8_t* data, std::size_t size);
CheckReport CheckSource(FlvByteSource& source, bool keepProperties = true,
                        std::stop_token stop = {}, const KeyFrameObserver& keyFrames = {});

} // namespace flv
