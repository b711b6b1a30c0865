#include "flv/jobs/Mp3Copy.h"

#include "flv/container/FlvFormat.h"
#include "flv/container/FlvTagWalker.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvMemorySource.h"
#include "flv/io/FlvOutputFile.h"

#include <cerrno>
#include <cstring>
#include <memory>

namespace flv {

ExtractStatus CopyAudioPayloads(FlvByteSource& in, std::span<std::uint8_t> buffer,
                                const PayloadSink& sink, ScanResult* rejection)
{
    FlvTagWalker walker(in);
    ScanResult begun = walker.Begin();
    if (!begun.accepted()) {
        if (rejection)
            *rejection = begun;
        return in.Failed() ? ExtractStatus::ReadFailed : ExtractStatus::NotFlv;
    }
    std::size_t used = 0;
    TagHeader tag;
    while (walker.Next(tag)) {
        if (tag.tagType != kTagAudio || tag.dataSize == 0)
            continue;
        walker.SkipBody(1); // the audio header byte
        while (walker.BodyLeft() > 0) {
            if (used == buffer.size()) {
                if (!sink(buffer.data(), used))
                    return ExtractStatus::WriteFailed;
                used = 0;
            }
            std::size_t got = walker.ReadBody(buffer.data() + used, buffer.size() - used);
            if (got == 0)
                break;
            used += got;
        }
    }
    if (in.Failed())
        return ExtractStatus::ReadFailed;
    if (used > 0 && !sink(buffer.data(), used))
        return ExtractStatus::WriteFailed;
    return ExtractStatus::Ok;
}

AudioProbe ProbeFirstAudio(const std::string& path)
{
    AudioProbe probe;
    FlvFileReader reader;
    if (!reader.Open(path)) {
        probe.scan = reader.refusal();
        return probe;
    }
    FlvTagWalker walker(reader);
    probe.scan = walker.Begin();
    if (!probe.scan.accepted())
        return probe;
    TagHeader tag;
    // A header byte of 0 is looked at again in the next audio tag, as the scan does.
    while (walker.Next(tag)) {
        std::uint8_t header = 0;
        if (tag.tagType != kTagAudio || walker.ReadBody(&header, 1) != 1)
            continue;
        probe.hasAudio = true;
        probe.audioHeader = header;
        if (header != 0)
            break;
    }
    return probe;
}

namespace {

ExtractResult Fail(ExtractStatus status, int errorNumber = 0, const ScanResult& input = {})
{
    ExtractResult r;
    r.status = status;
    r.errorNumber = errorNumber;
    r.input = input;
    return r;
}

ExtractResult Copy(FlvFileReader& reader, FlvOutputFile& out)
{
    reader.PrefetchAudioBodies(true);
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kCopyBufferSize]);
    ScanResult rejection;
    ExtractStatus status = CopyAudioPayloads(
        reader, std::span<std::uint8_t>(buffer.get(), kCopyBufferSize),
        [&out](const std::uint8_t* data, std::size_t n) { return out.Write(data, n); }, &rejection);
    if (status != ExtractStatus::Ok) {
        int e = status == ExtractStatus::WriteFailed ? out.errorNumber() : reader.errorNumber();
        out.Abort();
        return Fail(status, e, rejection);
    }
    if (!out.Commit())
        return Fail(ExtractStatus::WriteFailed, out.errorNumber());
    return {};
}

} // namespace

ExtractResult ExtractAudioFile(const std::string& inPath, const std::string& outPath)
{
    FlvFileReader reader;
    if (!reader.Open(inPath))
        return Fail(ExtractStatus::CannotOpenInput, reader.refusal().errorNumber, reader.refusal());
    if (OutputIsInput(reader.fd(), outPath))
        return Fail(ExtractStatus::SameFile);
    FlvOutputFile file;
    if (!file.Open(outPath))
        return Fail(ExtractStatus::CannotCreateOutput, file.errorNumber());
    return Copy(reader, file);
}

ExtractResult ExtractAudioToDescriptor(const std::string& inPath, int outFd)
{
    FlvFileReader reader;
    if (!reader.Open(inPath))
        return Fail(ExtractStatus::CannotOpenInput, reader.refusal().errorNumber, reader.refusal());
    // The input opened at the very descriptor to write to: it was closed,
    // and writing to it would be writing to nothing the caller meant.
    if (reader.fd() == outFd)
        return Fail(ExtractStatus::WriteFailed, EBADF);
    if (OutputIsInput(reader.fd(), {}, outFd))
        return Fail(ExtractStatus::SameFile);
    FlvOutputFile file;
    file.Attach(outFd);
    return Copy(reader, file);
}

ExtractStatus ExtractAudioFromBuffer(const std::uint8_t* data, std::size_t size,
                                     std::vector<std::uint8_t>& out)
{
    FlvMemorySource source(data, size);
    std::vector<std::uint8_t> buffer(64 * 1024);
    return CopyAudioPayloads(source, buffer, [&out](const std::uint8_t* p, std::size_t n) {
        out.insert(out.end(), p, p + n);
        return true;
    });
}

bool ExtractResult::aboutInput() const
{
    return status == ExtractStatus::CannotOpenInput || status == ExtractStatus::NotFlv ||
           status == ExtractStatus::ReadFailed;
}

std::string ReasonText(const ExtractResult& result)
{
    std::string detail =
        result.errorNumber ? std::string(": ") + std::strerror(result.errorNumber) : "";
    switch (result.status) {
    case ExtractStatus::CannotOpenInput:
    case ExtractStatus::NotFlv:
        return ReasonText(result.input);
    case ExtractStatus::SameFile:
        return "output is the input";
    case ExtractStatus::CannotCreateOutput:
        return "cannot create output" + detail;
    case ExtractStatus::ReadFailed:
        return "read failed" + detail;
    case ExtractStatus::WriteFailed:
        return "write failed" + detail;
    case ExtractStatus::Ok:
        break;
    }
    return "done";
}

} // namespace flv
