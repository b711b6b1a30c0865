#include "FlvCheck.h"

#include "FlvFileReader.h"
#include "FlvInspection.h"
#include "FlvMemorySource.h"

#include <cerrno>

namespace flv {

CheckReport CheckSource(FlvByteSource& source)
{
    CheckReport report;
    FlvInspection inspection(source);
    report.scan = inspection.Begin();
    if (!report.scan.accepted()) {
        report.readFailed = source.Failed();
        return report;
    }
    InspectedTag tag;
    while (inspection.Next(tag))
        ++report.tags;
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

CheckReport CheckFile(const std::string& path)
{
    FlvFileReader reader;
    if (!reader.Open(path)) {
        CheckReport report;
        report.path = path;
        report.scan = reader.refusal();
        report.errorNumber = report.scan.errorNumber;
        return report;
    }
    CheckReport report = CheckSource(reader);
    report.path = path;
    report.facts.record.path = path;
    // A file cut while it was read is reported as the file it now is.
    if (static_cast<std::int64_t>(reader.Size()) < report.facts.record.fileSize)
        report.facts.record.fileSize = static_cast<std::int64_t>(reader.Size());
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
