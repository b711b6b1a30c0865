#include "flv/check/CheckReport.h"

#include "flv/check/CheckWalk.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvMemorySource.h"

#include <cerrno>

namespace flv {

CheckReport CheckSource(FlvByteSource& source, bool keepProperties, std::stop_token stop,
                        const KeyFrameObserver& keyFrames)
{
    CheckReport report;
    CheckWalk walk(source);
    walk.KeepProperties(keepProperties);
    report.scan = walk.Begin();
    if (!report.scan.accepted()) {
        report.readFailed = source.Failed();
        return report;
    }
    CheckedTag tag;
    constexpr std::uint64_t kTagsBetweenStops = 4096;
    while (walk.Next(tag)) {
        if (keyFrames && tag.keyFrame)
            keyFrames(tag);
        if (++report.tags % kTagsBetweenStops == 0 && stop.stop_requested()) {
            report.stopped = true;
            return report;
        }
    }
    walk.Finish();
    report.readFailed = walk.readFailed();
    const FindingList& findings = walk.findings();
    report.findings = findings.Sorted();
    report.totalFindings = findings.total();
    for (std::size_t k = 0; k < kFindingKinds; ++k)
        report.counts[k] = findings.count(static_cast<FindingKind>(k));
    for (std::size_t l = 0; l < kFindingLevels; ++l)
        report.levels[l] = findings.count(static_cast<FindingLevel>(l));
    report.facts = walk.facts();
    return report;
}

CheckReport CheckFile(const std::string& path, bool keepProperties, std::stop_token stop,
                      const KeyFrameObserver& keyFrames)
{
    FlvFileReader reader;
    if (!reader.Open(path)) {
        CheckReport report;
        report.facts.record.path = path;
        report.scan = reader.refusal();
        report.errorNumber = report.scan.errorNumber;
        return report;
    }
    CheckReport report = CheckSource(reader, keepProperties, stop, keyFrames);
    report.facts.record.path = path;
    if (reader.Failed())
        report.errorNumber = reader.errorNumber();
    return report;
}

CheckReport CheckBuffer(const std::uint8_t* data, std::size_t size)
{
    FlvMemorySource source(data, size);
    return CheckSource(source);
}

} // namespace flv
