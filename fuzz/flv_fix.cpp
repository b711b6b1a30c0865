// The repaired copy of any bytes: no crash, and whatever it writes is a file
// in which the damage report finds nothing but the jumps the repair keeps
// (a pause, a slide show), and which a second repair leaves byte for byte
// as it is.
#include "flv/check/CheckReport.h"
#include "flv/jobs/FlvRepair.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> out;
    flv::RepairCounts counts;
    const flv::JobResult r = flv::RepairBuffer(data, size, out, &counts);
    if (!r.ok()) {
        if (r.status != flv::JobStatus::NotFlv || r.input.accepted() || !out.empty())
            __builtin_trap();
        return 0;
    }
    if (out.size() != counts.bytesWritten || r.notes.empty())
        __builtin_trap();
    const flv::CheckReport check = flv::CheckBuffer(out.data(), out.size());
    const std::uint64_t jumps = check.counts[static_cast<std::size_t>(flv::FindingKind::Timestamp)];
    if (!check.readable() || check.damaged() || check.totalFindings != jumps)
        __builtin_trap();
    if (check.tags != counts.tagsKept + 1) // and the new onMetaData
        __builtin_trap();
    std::vector<std::uint8_t> again;
    if (!flv::RepairBuffer(out.data(), out.size(), again).ok() || again != out)
        __builtin_trap();
    return 0;
}
