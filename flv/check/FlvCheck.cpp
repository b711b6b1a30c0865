#include "flv/check/FlvCheck.h"

#include "flv/check/FlvInspection.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvMemorySource.h"

#include <cerrno>

namespace flv {

CheckReport CheckSource(FlvByteSource& source, bool keepProperties, std::stop_token stop)
{
    CheckReport report;
    FlvInspection inspection(source);
    inspection.KeepProperties(keepProperties);
    report.scan = inspection.Begin();
    if (!report.scan.accepted()) {
        report.readFailed = source.Failed();
        return report;
    }
    InspectedTag tag;
    constexpr std::uint64_t kTagsBetweenStops = 4096;
    while (inspection.Next(tag)) {
        if (++report.tags % kTagsBetweenStops == 0 && stop.stop_requested()) {
            report.stopped = true;
            return report;
        }
    }
    inspection.Finish();
    report.readFailed = inspection.readFailed();
    const FindingList& findings = inspection.findings();
    report.findings = findings.Sorted();
    report.totalFindings = findings.total();
    for (std::size_t k = 0; k < kFindingKinds; ++k)
        report.counts[k] = findings.count(static_cast<FindingKind>(k));
    report.facts = inspection.facts();
    return report;
}

CheckReport CheckFile(const std::string& path, bool keepProperties, std::stop_token stop)
{
    FlvFileReader reader;
    if (!reader.Open(path)) {
        CheckReport report;
        report.path = path;
        report.scan = reader.refusal();
        report.errorNumber = report.scan.errorNumber;
        return report;
    }
    CheckReport report = CheckSource(reader, keepProperties, stop);
    report.path = path;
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
