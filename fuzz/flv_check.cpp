// The damage report of any bytes: no crash, no undefined behaviour, and a
// report that keeps its own rules and agrees with the scan on what is FLV.
#include "flv/check/CheckReport.h"
#include "flv/facts/FlvFacts.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const flv::CheckReport r = flv::CheckBuffer(data, size);
    flv::FlvFacts facts;
    if (flv::ReadFactsFromBuffer(data, size, facts).status != r.scan.status)
        __builtin_trap();
    if (!r.readable()) {
        if (r.totalFindings || r.tags || !r.findings.empty())
            __builtin_trap();
        return 0;
    }
    std::uint64_t sum = 0;
    for (std::size_t k = 0; k < flv::kFindingKinds; ++k)
        sum += r.counts[k];
    if (sum != r.totalFindings || r.findings.size() > sum ||
        r.findings.size() > flv::FindingList::kKept * flv::kFindingKinds)
        __builtin_trap();
    std::uint64_t last = 0;
    for (const flv::Finding& f : r.findings) {
        // In file order, and never past the end the file would have had.
        if (f.offset < last || f.offset > size + 16 || f.detail.empty())
            __builtin_trap();
        last = f.offset;
    }
    // Every tag takes a header and its PreviousTagSize, the last one less.
    if (r.tags * 11 > size)
        __builtin_trap();
    if (r.facts.record.fileSize != static_cast<std::int64_t>(size))
        __builtin_trap();
    if (r.sound() != (r.totalFindings == 0))
        __builtin_trap();
    return 0;
}
