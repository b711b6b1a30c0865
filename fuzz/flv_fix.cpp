// The repaired copy of any bytes: no crash, and whatever it writes is a file
// the damage report reads through, every tag counted, with nothing left but
// the timeline's jumps, what the metadata says of them and cue points past
// the end. Where the copy keeps no jump and the repair dropped no tag, it
// has no finding but those cue points and a second repair leaves it byte
// for byte as it is. (A jump kept beside another track's mended times, or
// judged beside a tag the copy no longer holds, may be judged again by a
// second repair: the timeline's rule looks at the times as they were.)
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
    if (!check.readable() || check.tags != counts.tagsKept + 1) // and the new onMetaData
        __builtin_trap();
    const auto count = [&check](flv::FindingKind kind) {
        return check.counts[static_cast<std::size_t>(kind)];
    };
    const std::uint64_t jumps = count(flv::FindingKind::Timestamp);
    const std::uint64_t declared = count(flv::FindingKind::Declared);
    const std::uint64_t cuePoints = count(flv::FindingKind::CuePoint);
    if (check.totalFindings != jumps + declared + cuePoints)
        __builtin_trap();
    if (jumps > 0 || counts.tagsDropped > 0)
        return 0;
    if (declared > 0)
        __builtin_trap();
    std::vector<std::uint8_t> again;
    if (!flv::RepairBuffer(out.data(), out.size(), again).ok() || again != out)
        __builtin_trap();
    return 0;
}
