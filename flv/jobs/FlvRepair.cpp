#include "flv/jobs/FlvRepair.h"

#include "flv/check/CheckWalk.h"
#include "flv/check/FlvCopyWriter.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvMemorySource.h"
#include "flv/io/FlvOutputFile.h"
#include "flv/jobs/FlvJobOutput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace flv {

namespace {

constexpr std::uint64_t kTagsBetweenCancels = 1024;

std::string Count(std::uint64_t n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::vector<std::string> MendsOf(const CheckWalk& walk, std::size_t indexed)
{
    const FindingList& f = walk.findings();
    std::vector<std::string> mends;
    auto n = [&](FindingKind k) { return f.count(k); };
    if (n(FindingKind::HeaderFlags))
        mends.push_back("the header's audio and video flags set from the content");
    if (n(FindingKind::DataOffset))
        mends.push_back("DataOffset set to 9");
    if (n(FindingKind::PreviousTagSize))
        mends.push_back(
            Count(n(FindingKind::PreviousTagSize), "PreviousTagSize", "PreviousTagSizes") +
            " set right");
    if (n(FindingKind::Cut))
        mends.push_back("the cut end of the file set right");
    if (walk.filesJoined())
        mends.push_back(Count(walk.filesJoined() + 1, "file", "files") +
                        " joined end to end made one: each one's times continue after the "
                        "one before");
    if (walk.endsDropped())
        mends.push_back(Count(walk.endsDropped(), "end of sequence", "ends of sequence") +
                        " before a joined file dropped");
    if (walk.joinedConfigsKept())
        mends.push_back(
            Count(walk.joinedConfigsKept(), "joined file keeps its", "joined files keep their") +
            " own sequence header: the picture size or codec set-up differs");
    if (const std::uint64_t stretches = n(FindingKind::Unreadable) - walk.filesJoined())
        mends.push_back(Count(stretches, "stretch", "stretches") +
                        " of bytes that are no tag dropped");
    if (n(FindingKind::TagType))
        mends.push_back(
            Count(n(FindingKind::TagType), "tag of an unknown type", "tags of unknown types") +
            " dropped");
    if (n(FindingKind::Encrypted))
        mends.push_back(Count(n(FindingKind::Encrypted), "encrypted tag", "encrypted tags") +
                        " dropped");
    if (n(FindingKind::StreamId))
        mends.push_back(Count(n(FindingKind::StreamId), "StreamID", "StreamIDs") + " set to 0");
    if (walk.timestampsMoved())
        mends.push_back(Count(walk.timestampsMoved(), "break", "breaks") +
                        " in the timeline closed");
    if (walk.tracksSetBeside())
        mends.push_back(Count(walk.tracksSetBeside(), "track", "tracks") +
                        " that started past 24.8 days set to start beside the other");
    if (walk.jumpsKept())
        mends.push_back(Count(walk.jumpsKept(), "jump", "jumps") +
                        " over 10 s kept: no other track goes on in between");
    if (walk.droppedForFormat())
        mends.push_back(Count(walk.droppedForFormat(), "tag", "tags") +
                        " of a second codec or format dropped");
    if (n(FindingKind::Script))
        mends.push_back(Count(n(FindingKind::Script), "script tag that does not parse",
                              "script tags that do not parse") +
                        " dropped");
    mends.push_back("onMetaData written from the measured values, with " +
                    Count(indexed, "key frame", "key frames") + " in its index");
    return mends;
}

ScanResult Plan(CheckWalk& walk, CopyLayout& layout, std::uint64_t& dropped,
                const JobControl& control)
{
    ScanResult scan = walk.Begin();
    if (!scan.accepted())
        return scan;
    CheckedTag tag;
    std::uint64_t seen = 0;
    while (walk.Next(tag)) {
        if (++seen % kTagsBetweenCancels == 0 && control.Cancelled())
            return scan;
        if (!tag.keep) {
            ++dropped;
            continue;
        }
        layout.AddTag(tag.header.dataSize, tag.timestamp, tag.keyFrame);
    }
    walk.Finish();
    layout.facts = walk.facts();
    layout.audio = walk.keptAudioTags() > 0;
    layout.video = walk.keptVideoTags() > 0;
    layout.endMs = layout.facts.measured.endMs;
    return scan;
}

// The first onMetaData's body, read again: the walks keep none of its
// properties, which the copy passes on from these bytes one at a time.
bool ReadMetaDataBody(FlvByteSource& in, const FlvFacts& facts, std::vector<std::uint8_t>& body)
{
    if (!facts.hasMetaData)
        return true;
    std::uint8_t header[kTagHeaderSize];
    in.SeekTo(facts.metaDataOffset);
    if (in.Read(header, sizeof header) != sizeof header)
        return false;
    TagHeader tag;
    ParseTagHeader(header, sizeof header, tag);
    const std::uint64_t start = facts.metaDataOffset + kTagHeaderSize, size = in.Size();
    body.resize(static_cast<std::size_t>(
        std::min<std::uint64_t>(tag.dataSize, size > start ? size - start : 0)));
    return in.Read(body.data(), body.size()) == body.size();
}

JobResult Fail(JobStatus status, int errorNumber = 0)
{
    return JobFailure(status, {}, errorNumber);
}

} // namespace

JobResult RepairSource(FlvByteSource& in, const RepairSink& sink, const JobControl& control,
                       RepairCounts* counts)
{
    JobResult result;
    CopyLayout layout;
    std::uint64_t dropped = 0;
    CheckWalk plan(in);
    plan.KeepProperties(false);
    const ScanResult scan = Plan(plan, layout, dropped, control);
    if (control.Cancelled())
        return Fail(JobStatus::Cancelled);
    if (!scan.accepted() || plan.readFailed())
        return InputRefused(
            in.Failed() || plan.readFailed() ? JobStatus::ReadFailed : JobStatus::NotFlv, scan);
    if (!ReadMetaDataBody(in, layout.facts, layout.originalMetaData))
        return Fail(in.Failed() ? JobStatus::ReadFailed : JobStatus::InputChanged);
    std::size_t indexed = 0;
    const std::vector<std::uint8_t> metaData = CopyMetaData(layout, indexed);
    FlvCopyWriter out(sink, FlvCopyWriter::Expected(layout, metaData.size()));
    if (!out.Begin(layout, metaData))
        return Fail(JobStatus::WriteFailed);

    // The second pass makes the same decisions, or the file changed.
    CheckWalk copy(in);
    copy.KeepProperties(false);
    if (!copy.Begin().accepted())
        return Fail(in.Failed() ? JobStatus::ReadFailed : JobStatus::InputChanged);
    ProgressMeter meter(control, layout.tagBytes);
    CheckedTag tag;
    std::uint64_t tags = 0, bytes = 0;
    while (copy.Next(tag)) {
        if (!tag.keep)
            continue;
        if (tags % kTagsBetweenCancels == 0) {
            if (control.Cancelled())
                return Fail(JobStatus::Cancelled);
            meter.Update(bytes);
        }
        const std::uint32_t size = tag.header.dataSize;
        if (!out.TagHeader(tag.header.tagType & 0x1F, size, tag.timestamp))
            return Fail(JobStatus::WriteFailed);
        for (std::uint64_t at = 0; at < size;) {
            std::size_t got = copy.ReadBody(at, out.scratch(), out.scratchSize());
            if (got == 0)
                return Fail(in.Failed() ? JobStatus::ReadFailed : JobStatus::InputChanged);
            if (!out.Body(out.scratch(), got))
                return Fail(JobStatus::WriteFailed);
            at += got;
        }
        if (!out.EndTag(size))
            return Fail(JobStatus::WriteFailed);
        ++tags;
        bytes += kTagHeaderSize + std::uint64_t{size} + kPreviousTagSizeBytes;
    }
    if (copy.readFailed())
        return Fail(JobStatus::ReadFailed);
    if (tags != layout.tags || bytes != layout.tagBytes)
        return Fail(JobStatus::InputChanged);
    if (!out.Flush())
        return Fail(JobStatus::WriteFailed);
    meter.Update(bytes);
    result.notes = MendsOf(plan, indexed);
    if (counts) {
        counts->tagsKept = layout.tags;
        counts->tagsDropped = dropped;
        counts->keyFramesIndexed = indexed;
        counts->bytesWritten = out.written();
    }
    return result;
}

namespace {

JobResult Write(FlvFileReader& reader, FlvOutputFile& file, const JobControl& control,
                RepairCounts* counts)
{
    int writeError = 0;
    JobResult r = RepairSource(
        reader,
        [&](const std::uint8_t* data, std::size_t n) {
            if (file.Write(data, n))
                return true;
            writeError = file.errorNumber();
            return false;
        },
        control, counts);
    if (!r.ok()) {
        if (r.status == JobStatus::WriteFailed)
            r.errorNumber = writeError;
        else if (r.status == JobStatus::ReadFailed)
            r.errorNumber = reader.errorNumber();
        file.Abort();
        return r;
    }
    if (!file.Commit())
        return Fail(JobStatus::WriteFailed, file.errorNumber());
    return r;
}

} // namespace

JobResult RepairFile(const std::string& inPath, const std::string& outPath,
                     const JobControl& control, RepairCounts* counts)
{
    FlvFileReader reader;
    JobResult r = OpenJobInput(inPath, reader);
    if (!r.ok())
        return r;
    FlvOutputFile file;
    r = OpenJobOutput(reader.fd(), outPath, -1, file);
    if (!r.ok())
        return r;
    r = Write(reader, file, control, counts);
    if (r.ok())
        r.outputPath = outPath;
    return r;
}

JobResult RepairToDescriptor(const std::string& inPath, int outFd, const JobControl& control,
                             RepairCounts* counts)
{
    FlvFileReader reader;
    JobResult r = OpenJobInput(inPath, reader);
    if (!r.ok())
        return r;
    FlvOutputFile file;
    r = OpenJobOutput(reader.fd(), {}, outFd, file);
    if (!r.ok())
        return r;
    return Write(reader, file, control, counts);
}

JobResult RepairBuffer(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out,
                       RepairCounts* counts)
{
    FlvMemorySource source(data, size);
    return RepairSource(
        source,
        [&out](const std::uint8_t* p, std::size_t n) {
            out.insert(out.end(), p, p + n);
            return true;
        },
        {}, counts);
}

} // namespace flv
