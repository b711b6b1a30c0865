// The damage report of one file: every fault found in one pass, and a
// summary. A plain value with no shared state, so many files can be checked
// at once from several threads.
#pragma once

#include "FlvFacts.h"
#include "FlvFindings.h"
#include "FlvFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace flv {

class FlvByteSource;

struct CheckReport
{
    std::string path;
    ScanResult scan;         // not accepted: cannot be opened or is not FLV
    bool readFailed = false; // a read failed on the way (errorNumber says why)
    int errorNumber = 0;
    std::vector<Finding>
        findings; // in file order; beyond FindingList::kKept of a kind, counted only
    std::uint64_t totalFindings = 0;
    std::array<std::uint64_t, kFindingKinds> counts{};
    std::uint64_t tags = 0; // tags found
    FlvFacts facts;         // what the readable tags hold, and the metadata

    bool readable() const { return scan.accepted() && !readFailed; }
    bool sound() const { return readable() && totalFindings == 0; }
};

CheckReport CheckFile(const std::string& path);
CheckReport CheckBuffer(const std::uint8_t* data, std::size_t size);
CheckReport CheckSource(FlvByteSource& source);

} // namespace flv
