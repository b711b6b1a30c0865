#include "flv/jobs/AudioExtraction.h"

#include "flv/audio/AdtsHeader.h"
#include "flv/audio/FlvAudioTrackReader.h"
#include "flv/audio/M4aHeader.h"
#include "flv/audio/OggPager.h"
#include "flv/audio/SpeexPackets.h"
#include "flv/audio/WavHeader.h"
#include "flv/bitstream/FlvCodecs.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvMemorySource.h"
#include "flv/io/FlvPaths.h"
#include "flv/jobs/FlvJobOutput.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace flv {

namespace {

std::string FormatName(unsigned soundFormat)
{
    return std::string(AudioCodecName(soundFormat)) + " (SoundFormat " +
           std::to_string(soundFormat) + ")";
}

// Collects output into one buffer and writes it out a full buffer at a time.
class OutputBuffer
{
public:
    explicit OutputBuffer(FlvOutputFile& out) : m_out(out), m_buffer(kCopyBufferSize) {}

    bool Append(const std::uint8_t* data, std::size_t n)
    {
        while (n > 0) {
            if (m_used == m_buffer.size() && !Flush())
                return false;
            std::size_t count = std::min(n, m_buffer.size() - m_used);
            std::memcpy(m_buffer.data() + m_used, data, count);
            m_used += count;
            data += count;
            n -= count;
        }
        return true;
    }
    // Reads up to n payload bytes straight into the buffer; how many came.
    template <typename Reader> bool CopyFrom(Reader& reader, std::uint64_t n, std::uint64_t& copied)
    {
        copied = 0;
        while (copied < n) {
            if (m_used == m_buffer.size() && !Flush())
                return false;
            std::size_t room = m_buffer.size() - m_used;
            std::size_t want = n - copied < room ? static_cast<std::size_t>(n - copied) : room;
            std::size_t got = reader.ReadPayload(m_buffer.data() + m_used, want);
            m_used += got;
            copied += got;
            if (got < want)
                break;
        }
        return true;
    }
    bool Flush()
    {
        if (m_used > 0 && !m_out.Write(m_buffer.data(), m_used))
            return false;
        m_used = 0;
        return true;
    }
    JobResult Failure() const { return WriteFailure(m_out.errorNumber()); }
    // What was written is flushed, and n bytes at offset are written over.
    JobResult Patch(std::uint64_t offset, const std::uint8_t* data, std::size_t n)
    {
        if (!Flush())
            return Failure();
        if (::pwrite(m_out.fd(), data, n, static_cast<off_t>(offset)) != static_cast<ssize_t>(n))
            return WriteFailure(errno);
        return {};
    }

private:
    FlvOutputFile& m_out;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_used = 0;
};

// One container's framing around the packets of the stretch.
class TrackWriter
{
public:
    virtual ~TrackWriter() = default;
    // Before the first packet (the format is known then).
    virtual JobResult Start(const FlvAudioStretch&) { return {}; }
    virtual JobResult Packet(FlvAudioTrackReader& reader, const AudioPacket& packet) = 0;
    virtual JobResult End() { return {}; }

    std::vector<std::string> notes;
    std::uint64_t cutPackets = 0;
};

// MP3: the payloads back to back, as extract-mp3 writes them.
class Mp3Writer final : public TrackWriter
{
public:
    explicit Mp3Writer(OutputBuffer& out) : m_out(out) {}
    JobResult Packet(FlvAudioTrackReader& reader, const AudioPacket& packet) override
    {
        std::uint64_t copied = 0;
        if (!m_out.CopyFrom(reader, packet.present, copied))
            return m_out.Failure();
        return {};
    }

private:
    OutputBuffer& m_out;
};

class AdtsWriter final : public TrackWriter
{
public:
    explicit AdtsWriter(OutputBuffer& out) : m_out(out) {}
    JobResult Start(const FlvAudioStretch& stretch) override
    {
        const auto& asc = stretch.aacConfig();
        switch (ParseAdtsConfig(asc.data(), asc.size(), m_config)) {
        case AdtsConfigStatus::Ok:
            return {};
        case AdtsConfigStatus::UnsupportedType:
            return JobFailure(JobStatus::WrongContainer,
                              "this AAC object type cannot be written as .aac (ADTS): use .m4a");
        case AdtsConfigStatus::ExplicitRate:
        case AdtsConfigStatus::ChannelsElsewhere:
            return JobFailure(JobStatus::WrongContainer,
                              "this AAC configuration cannot be written as .aac (ADTS): use .m4a");
        case AdtsConfigStatus::Invalid:
            break;
        }
        return JobFailure(JobStatus::BadStream, "the AAC sequence header is invalid");
    }
    JobResult Packet(FlvAudioTrackReader& reader, const AudioPacket& packet) override
    {
        // A frame cut short would not decode.
        if (packet.cut()) {
            ++cutPackets;
            return {};
        }
        if (packet.size > kAdtsMaxPayload)
            return JobFailure(JobStatus::TooLong,
                              "an AAC frame of " + std::to_string(packet.size) +
                                  " bytes is too long for .aac (ADTS): use .m4a");
        std::uint8_t header[kAdtsHeaderSize];
        AdtsHeader(m_config, packet.size, header);
        std::uint64_t copied = 0;
        if (!m_out.Append(header, sizeof header) || !m_out.CopyFrom(reader, packet.size, copied))
            return m_out.Failure();
        if (copied != packet.size)
            return JobFailure(JobStatus::InputChanged);
        return {};
    }

private:
    OutputBuffer& m_out;
    AdtsConfig m_config;
};

class WavWriter final : public TrackWriter
{
public:
    WavWriter(OutputBuffer& out, std::uint64_t dataBytes) : m_out(out), m_dataBytes(dataBytes) {}
    JobResult Start(const FlvAudioStretch& stretch) override
    {
        WavFormat format;
        std::uint8_t h = stretch.header();
        unsigned soundFormat = h >> 4;
        format.formatTag = soundFormat == 7   ? kWaveFormatAlaw
                           : soundFormat == 8 ? kWaveFormatMulaw
                                              : kWaveFormatPcm;
        format.channels = (h & 1) + 1;
        format.sampleRate = static_cast<std::uint32_t>(SampleRateOf(h));
        format.bitsPerSample = (format.formatTag != kWaveFormatPcm || !(h & 2)) ? 8 : 16;
        // Only whole sample frames: a cut tag may end inside one.
        m_dataBytes -= m_dataBytes % format.BlockAlign();
        std::vector<std::uint8_t> header;
        if (!WavHeader(format, m_dataBytes, header))
            return JobFailure(JobStatus::TooLong, "the audio is too long for .wav (4 GiB)");
        if (!m_out.Append(header.data(), header.size()))
            return m_out.Failure();
        return {};
    }
    JobResult Packet(FlvAudioTrackReader& reader, const AudioPacket& packet) override
    {
        std::uint64_t want = std::min<std::uint64_t>(packet.present, m_dataBytes - m_written);
        std::uint64_t copied = 0;
        if (!m_out.CopyFrom(reader, want, copied))
            return m_out.Failure();
        m_written += copied;
        return {};
    }
    JobResult End() override
    {
        // The header promised this many bytes: a file that shrank since
        // they were counted would make it lie.
        if (m_written != m_dataBytes)
            return JobFailure(JobStatus::InputChanged);
        const std::uint8_t pad = 0;
        if (WavPadding(m_dataBytes) && !m_out.Append(&pad, 1))
            return m_out.Failure();
        return {};
    }

private:
    OutputBuffer& m_out;
    std::uint64_t m_dataBytes;
    std::uint64_t m_written = 0;
};

class OggSpeexWriter final : public TrackWriter
{
public:
    explicit OggSpeexWriter(OutputBuffer& out) : m_out(out), m_pager(0x7A5E7A5E) {}
    JobResult Packet(FlvAudioTrackReader& reader, const AudioPacket& packet) override
    {
        if (packet.cut()) {
            ++cutPackets;
            return {};
        }
        m_packet.resize(packet.size);
        if (reader.ReadPayload(m_packet.data(), m_packet.size()) != m_packet.size())
            return JobFailure(JobStatus::InputChanged);
        if (!m_headerWritten)
            WriteHeaders();
        // One frame an Ogg packet: the header can then say one frame per
        // packet whatever each tag held (see SplitSpeexFrames).
        auto frames = SplitSpeexFrames(m_packet.data(), m_packet.size());
        for (const auto& frame : frames) {
            m_granule += kSpeexWidebandFrameSamples;
            m_pager.AddPacket(frame.data(), frame.size(), m_granule, m_pages);
        }
        if (frames.empty()) {
            m_granule += kSpeexWidebandFrameSamples; // not Speex: passed on as it is
            m_pager.AddPacket(m_packet.data(), m_packet.size(), m_granule, m_pages);
        }
        return WritePages();
    }
    JobResult End() override
    {
        if (!m_headerWritten)
            WriteHeaders();
        m_pager.Finish(m_pages);
        return WritePages();
    }

private:
    void WriteHeaders()
    {
        auto header = SpeexHeaderPacket(1);
        m_pager.AddPacket(header.data(), header.size(), 0, m_pages);
        m_pager.FlushPage(m_pages);
        auto comment = SpeexCommentPacket(kWriterName);
        m_pager.AddPacket(comment.data(), comment.size(), 0, m_pages);
        m_pager.FlushPage(m_pages);
        m_headerWritten = true;
    }

    JobResult WritePages()
    {
        if (!m_out.Append(m_pages.data(), m_pages.size()))
            return m_out.Failure();
        m_pages.clear();
        return {};
    }

    OutputBuffer& m_out;
    OggPager m_pager;
    std::vector<std::uint8_t> m_packet;
    std::vector<std::uint8_t> m_pages;
    bool m_headerWritten = false;
    std::int64_t m_granule = 0;
};

// MP4 audio. Into a file: "ftyp", the frames in "mdat" as they come, and the
// sample table after them, the size of "mdat" filled in at the end; into
// what cannot go back (a pipe): the table first, from the sizes that a walk
// before the copy found.
class M4aWriter final : public TrackWriter
{
public:
    // One pass, for an output that can be written over.
    explicit M4aWriter(OutputBuffer& out) : m_out(out), m_tableFirst(false) {}
    // The table first, from the frames' sizes.
    M4aWriter(OutputBuffer& out, std::vector<std::uint32_t> sizes)
        : m_out(out), m_tableFirst(true), m_expected(std::move(sizes))
    {
    }
    JobResult Start(const FlvAudioStretch& stretch) override
    {
        const auto& asc = stretch.aacConfig();
        AacConfig config;
        m_track.sampleRate = static_cast<std::uint32_t>(AacCoreRate(asc.data(), asc.size()));
        if (m_track.sampleRate == 0 || !ParseAudioSpecificConfig(asc.data(), asc.size(), config))
            return JobFailure(JobStatus::BadStream, "the AAC sequence header is invalid");
        m_track.channels = static_cast<std::uint16_t>(
            config.channels > 0 ? config.channels : (stretch.header() & 1) + 1);
        m_track.audioSpecificConfig = asc;
        std::vector<std::uint8_t> header;
        if (m_tableFirst) {
            m_track.frameSizes = m_expected;
            if (!M4aHeader(m_track, header))
                return TooLong();
        } else {
            M4aFileType(header);
            m_mdatAt = header.size();
            std::uint8_t mdat[8];
            M4aMediaData(0, mdat); // its size once the frames are in
            header.insert(header.end(), mdat, mdat + 8);
            m_dataAt = header.size();
        }
        if (!m_out.Append(header.data(), header.size()))
            return m_out.Failure();
        return {};
    }
    JobResult Packet(FlvAudioTrackReader& reader, const AudioPacket& packet) override
    {
        if (packet.cut()) {
            ++cutPackets;
            return {};
        }
        if (m_tableFirst && (m_next >= m_expected.size() || m_expected[m_next] != packet.size))
            return ChangedWhileRead();
        ++m_next;
        std::uint64_t copied = 0;
        if (!m_out.CopyFrom(reader, packet.size, copied))
            return m_out.Failure();
        if (copied != packet.size)
            return ChangedWhileRead();
        if (!m_tableFirst)
            m_track.frameSizes.push_back(packet.size);
        return {};
    }
    JobResult End() override
    {
        if (m_tableFirst)
            return m_next == m_expected.size() ? JobResult{} : ChangedWhileRead();
        std::vector<std::uint8_t> movie;
        if (!M4aMovie(m_track, m_dataAt, movie))
            return TooLong();
        std::uint64_t data = 0;
        for (std::uint32_t s : m_track.frameSizes)
            data += s;
        std::uint8_t mdat[8];
        M4aMediaData(data, mdat);
        if (!m_out.Append(movie.data(), movie.size()))
            return m_out.Failure();
        return m_out.Patch(m_mdatAt, mdat, sizeof mdat);
    }

private:
    static JobResult TooLong()
    {
        return JobFailure(JobStatus::TooLong, "the audio is too long for .m4a (4 GiB)");
    }
    static JobResult ChangedWhileRead() { return JobFailure(JobStatus::InputChanged); }

    OutputBuffer& m_out;
    bool m_tableFirst;
    std::vector<std::uint32_t> m_expected;
    M4aTrack m_track;
    std::size_t m_next = 0;
    std::uint64_t m_mdatAt = 0;
    std::uint64_t m_dataAt = 0;
};

// The sizes of the stretch's whole frames, for the MP4 sample table.
JobResult CollectFrameSizes(FlvFileReader& reader, std::vector<std::uint32_t>& sizes)
{
    FlvAudioTrackReader track(reader);
    const ScanResult scan = track.Begin();
    if (!scan.accepted())
        return NotFlvFailure(scan);
    sizes.clear();
    AudioPacket packet;
    while (track.Next(packet))
        if (!packet.cut())
            sizes.push_back(packet.size);
    if (track.failed())
        return ReadFailure(reader.errorNumber());
    return {};
}

// The payload bytes of the stretch that the file holds, for the WAV header.
JobResult CountStretchBytes(FlvFileReader& reader, std::uint64_t& bytes)
{
    FlvAudioTrackReader track(reader);
    const ScanResult scan = track.Begin();
    if (!scan.accepted())
        return NotFlvFailure(scan);
    bytes = 0;
    AudioPacket packet;
    while (track.Next(packet))
        bytes += packet.present;
    if (track.failed())
        return ReadFailure(reader.errorNumber());
    return {};
}

} // namespace

namespace {

// The first format's header byte, from a walk up to where the stretch starts.
JobResult FirstAudioHeader(FlvByteSource& source, std::uint8_t& header)
{
    FlvAudioTrackReader track(source);
    const ScanResult scan = track.Begin();
    if (!scan.accepted())
        return source.Failed() ? ReadFailure(EIO) : NotFlvFailure(scan);
    AudioPacket packet;
    while (!track.stretch().started() && track.Next(packet)) {
    }
    if (track.failed())
        return ReadFailure(EIO);
    if (!track.stretch().started())
        return JobFailure(JobStatus::NoAudio, track.stretch().framesBeforeConfig() > 0
                                                  ? "AAC audio without its sequence header"
                                                  : "no audio");
    header = track.stretch().header();
    return {};
}

JobResult NotMp3(unsigned format)
{
    return JobFailure(JobStatus::WrongContainer,
                      std::string("audio is ") + AudioCodecName(format) + ", not MP3");
}

} // namespace

JobResult PlanAudioExtraction(const std::string& inPath, const std::string& outPath,
                              AudioPlan& plan)
{
    FlvFileReader reader;
    JobResult opened = OpenJobInput(inPath, reader);
    if (!opened.ok())
        return opened;
    JobResult found = FirstAudioHeader(reader, plan.header);
    if (!found.ok()) {
        if (found.status == JobStatus::ReadFailed)
            found.errorNumber = reader.errorNumber();
        return found;
    }
    unsigned format = plan.header >> 4;
    if (outPath == "-") {
        // A pipe can take only what is written in one pass, with no going back.
        for (const AudioTarget& t : AudioTargetsFor(format)) {
            if (!t.needsMedia) {
                plan.target = t;
                plan.outPath = outPath;
                return {};
            }
        }
        if (AudioTargetsFor(format).empty())
            return JobFailure(JobStatus::UnsupportedFormat,
                              "audio is " + FormatName(format) +
                                  ", which no audio file format carries");
        return JobFailure(JobStatus::WrongContainer, std::string(AudioCodecName(format)) +
                                                         " audio is written only to a file (" +
                                                         DescribeExtensions(format) + ")");
    }
    switch (ChooseAudioTarget(format, outPath, plan.target)) {
    case TargetChoice::Chosen:
        break;
    case TargetChoice::NoWayOut:
        return JobFailure(JobStatus::UnsupportedFormat, "audio is " + FormatName(format) +
                                                            ", which no audio file format carries");
    case TargetChoice::WrongExtension:
        return JobFailure(JobStatus::WrongContainer,
                          std::string(AudioCodecName(format)) + " audio cannot be written as ." +
                              LowerExtension(outPath) + ": use " + DescribeExtensions(format));
    }
    plan.outPath = outPath.empty() ? ReplaceExtension(inPath, plan.target.extension) : outPath;
    return {};
}

namespace {

// The extraction from an input already open.
JobResult ExtractFrom(FlvFileReader& reader, const AudioPlan& plan, const JobControl& control,
                      int outFd)
{
    if (plan.target.needsMedia)
        return JobFailure(JobStatus::UnsupportedFormat,
                          "this output is written by the media library");
    FlvOutputFile file;
    JobResult result = OpenJobOutput(reader.fd(), plan.outPath, outFd, file);
    if (!result.ok())
        return result;
    // Headers that hold sizes get them from a first walk, unless the output
    // can be gone back to (a file of ours, not a descriptor given to us).
    const bool rewritable = outFd < 0 && lseek(file.fd(), 0, SEEK_CUR) >= 0;
    std::uint64_t wavBytes = 0;
    std::vector<std::uint32_t> frameSizes;
    if (plan.target.container == AudioContainer::Wav)
        result = CountStretchBytes(reader, wavBytes);
    else if (plan.target.container == AudioContainer::M4a && !rewritable)
        result = CollectFrameSizes(reader, frameSizes);
    if (!result.ok())
        return result;

    reader.PrefetchAudioBodies(true);
    FlvAudioTrackReader track(reader);
    const ScanResult scan = track.Begin();
    if (!scan.accepted())
        return NotFlvFailure(scan);
    OutputBuffer out(file);
    std::unique_ptr<TrackWriter> writer;
    switch (plan.target.container) {
    case AudioContainer::Mp3:
        writer = std::make_unique<Mp3Writer>(out);
        break;
    case AudioContainer::Adts:
        writer = std::make_unique<AdtsWriter>(out);
        break;
    case AudioContainer::Wav:
        writer = std::make_unique<WavWriter>(out, wavBytes);
        break;
    case AudioContainer::Ogg:
        writer = std::make_unique<OggSpeexWriter>(out);
        break;
    case AudioContainer::M4a:
        writer = rewritable ? std::make_unique<M4aWriter>(out)
                            : std::make_unique<M4aWriter>(out, std::move(frameSizes));
        break;
    case AudioContainer::Flac:
        return JobFailure(JobStatus::UnsupportedFormat,
                          "this output is written by the media library");
    }

    ProgressMeter meter(control, track.size());
    AudioPacket packet;
    bool started = false;
    while (result.ok() && track.Next(packet)) {
        if (control.Cancelled())
            return JobFailure(JobStatus::Cancelled);
        if (!started) {
            result = writer->Start(track.stretch());
            started = true;
            if (!result.ok())
                break;
        }
        result = writer->Packet(track, packet);
        meter.Update(track.position());
    }
    if (result.ok() && !started) {
        // Only a sequence header: the stretch is known but holds nothing.
        result = writer->Start(track.stretch());
    }
    if (result.ok())
        result = writer->End();
    if (result.ok() && track.failed())
        result = ReadFailure(reader.errorNumber());
    if (result.ok() && !out.Flush())
        result = out.Failure();
    return EndAudioCopy(result, file, track, meter, writer->cutPackets > 0, plan.outPath);
}

} // namespace

JobResult ExtractAudioTrack(const std::string& inPath, const AudioPlan& plan,
                            const JobControl& control, int outFd)
{
    FlvFileReader reader;
    JobResult opened = OpenJobInput(inPath, reader);
    if (!opened.ok())
        return opened;
    return ExtractFrom(reader, plan, control, outFd);
}

JobResult ExtractMp3(const std::string& inPath, const std::string& outPath,
                     const JobControl& control, int outFd)
{
    FlvFileReader reader;
    JobResult opened = OpenJobInput(inPath, reader);
    if (!opened.ok())
        return opened;
    AudioPlan plan;
    JobResult found = FirstAudioHeader(reader, plan.header);
    if (!found.ok()) {
        if (found.status == JobStatus::ReadFailed)
            found.errorNumber = reader.errorNumber();
        return found;
    }
    if (!IsMp3AudioHeader(plan.header))
        return NotMp3(plan.header >> 4);
    plan.target = AudioTargetsFor(plan.header >> 4).front();
    plan.outPath = outPath;
    // The same open file: the copy walks it again from its start.
    return ExtractFrom(reader, plan, control, outFd);
}

JobResult CopyMp3Stretch(FlvByteSource& in, std::span<std::uint8_t> buffer, const PayloadSink& sink)
{
    std::uint8_t header = 0;
    JobResult result = FirstAudioHeader(in, header);
    if (!result.ok())
        return result;
    if (!IsMp3AudioHeader(header))
        return NotMp3(header >> 4);
    FlvAudioTrackReader track(in);
    track.Begin();
    std::size_t used = 0;
    AudioPacket packet;
    while (track.Next(packet)) {
        for (std::uint32_t left = packet.present; left > 0;) {
            if (used == buffer.size()) {
                if (!sink(buffer.data(), used))
                    return JobFailure(JobStatus::WriteFailed);
                used = 0;
            }
            const std::size_t want = std::min<std::size_t>(left, buffer.size() - used);
            const std::size_t got = track.ReadPayload(buffer.data() + used, want);
            used += got;
            left -= static_cast<std::uint32_t>(got);
            if (got < want)
                break;
        }
    }
    if (track.failed())
        return ReadFailure(EIO);
    if (used > 0 && !sink(buffer.data(), used))
        return JobFailure(JobStatus::WriteFailed);
    track.Finish();
    if (track.stretch().ended())
        result.notes.push_back(track.stretch().LeftOutNote());
    return result;
}

JobResult ExtractMp3FromBuffer(const std::uint8_t* data, std::size_t size,
                               std::vector<std::uint8_t>& out)
{
    FlvMemorySource source(data, size);
    std::vector<std::uint8_t> buffer(64 * 1024);
    return CopyMp3Stretch(source, buffer, [&out](const std::uint8_t* p, std::size_t n) {
        out.insert(out.end(), p, p + n);
        return true;
    });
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

} // namespace flv
