#include "FlvCutFile.h"

#include <algorithm>

#include "flv/container/FlvFormat.h"
#include "flv/jobs/AudioExtraction.h"
#include "support/FlvWriter.h"

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

FlvCutFile::FlvCutFile(std::size_t tags)
{
    FlvWriter w;
    m_start = w.size();
    m_ends.reserve(tags);
    for (std::size_t j = 0; j < tags; ++j) {
        auto ts = static_cast<std::uint32_t>(10 * (j + 1));
        auto seed = static_cast<std::uint8_t>(j % 251);
        if (j % 2 == 0)
            w.Audio(ts, 0x2F, FlvWriter::Pattern(200, seed));
        else
            w.Video(ts, 0x12, FlvWriter::Pattern(300, seed));
        m_ends.push_back(w.size());
    }
    m_bytes = w.bytes();
    m_wholeAudio = AudioOf(m_bytes.size());
}

bool FlvCutFile::Write(const std::string& path) const
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = Restore(path, 0);
    close(fd);
    return ok;
}

bool FlvCutFile::Restore(const std::string& path, std::size_t cut) const
{
    int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::size_t at = cut;
    while (at < m_bytes.size()) {
        ssize_t n = pwrite(fd, m_bytes.data() + at, m_bytes.size() - at, static_cast<off_t>(at));
        if (n <= 0)
            break;
        at += static_cast<std::size_t>(n);
    }
    return close(fd) == 0 && at == m_bytes.size();
}

flv::FlvInfo FlvCutFile::ScanOf(std::size_t n) const
{
    flv::FlvInfo info;
    info.ScanBuffer(m_bytes.data(), n);
    return info;
}

std::string FlvCutFile::AudioOf(std::size_t n) const
{
    std::vector<std::uint8_t> audio;
    flv::ExtractMp3FromBuffer(m_bytes.data(), n, audio);
    return std::string(audio.begin(), audio.end());
}

std::size_t FlvCutFile::HeadersIn(std::size_t n) const
{
    auto whole = static_cast<std::size_t>(std::upper_bound(m_ends.begin(), m_ends.end(), n) -
                                          m_ends.begin());
    return whole < tags() && PrefixOf(whole) + flv::kTagHeaderSize <= n ? whole + 1 : whole;
}

std::size_t FlvCutFile::TagsOfDuration(std::int64_t durationMs) const
{
    // The last tag's time, 10 * k, and a packet's length of about 20 ms.
    const std::int64_t guess = std::max<std::int64_t>(0, durationMs / 10 - 2);
    for (std::int64_t k = std::max<std::int64_t>(0, guess - 3); k <= guess + 3; ++k)
        if (k <= static_cast<std::int64_t>(tags()) &&
            ScanOf(PrefixOf(static_cast<std::size_t>(k))).durationMs == durationMs)
            return static_cast<std::size_t>(k);
    return tags() + 1;
}

::testing::AssertionResult FlvCutFile::IsScanOfCut(const flv::FlvInfo& got, std::size_t cut) const
{
    const std::size_t k = TagsOfDuration(got.durationMs);
    if (k > tags())
        return ::testing::AssertionFailure() << "duration " << got.durationMs << " is no tag's";
    auto same = [&](const flv::FlvInfo& want) {
        return got.totalFrames == want.totalFrames && got.frameRate100 == want.frameRate100 &&
               got.videoBitRate == want.videoBitRate && got.audioBitRate == want.audioBitRate &&
               got.videoHeader == want.videoHeader && got.videoCodec == want.videoCodec &&
               got.audioHeader == want.audioHeader && got.audioCodec == want.audioCodec &&
               got.sampleRate == want.sampleRate && got.channels == want.channels;
    };
    // The walk read k tag headers; the last one's body may have been cut away
    // after its header was read, as in a file that ends inside that body or
    // right after that header.
    flv::FlvInfo want = ScanOf(PrefixOf(k));
    if (!same(want) && k > 0) {
        const std::size_t headerOnly = PrefixOf(k - 1) + flv::kTagHeaderSize;
        for (std::size_t end : {cut, headerOnly})
            if (end < PrefixOf(k) && same(ScanOf(end)))
                want = ScanOf(end);
    }
    if (!same(want))
        return ::testing::AssertionFailure()
               << "not the record of " << k << " tags: frames " << got.totalFrames << " (want "
               << want.totalFrames << "), audio rate " << got.audioBitRate << " (want "
               << want.audioBitRate << "), audio " << got.audioCodec;
    if (got.fileSize == static_cast<std::int64_t>(size())) {
        if (k != tags())
            return ::testing::AssertionFailure()
                   << "the whole size, but " << k << " of " << tags() << " tags";
        return ::testing::AssertionSuccess();
    }
    if (got.fileSize != static_cast<std::int64_t>(cut))
        return ::testing::AssertionFailure() << "size " << got.fileSize << ", neither the whole "
                                             << size() << " nor the cut " << cut;
    const std::size_t held = TagsOfDuration(ScanOf(cut).durationMs);
    if (k < held)
        return ::testing::AssertionFailure()
               << k << " tags, fewer than the " << held << " of the cut file";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FlvCutFile::IsAudioOfCut(const std::string& got, std::size_t cut) const
{
    std::size_t held = AudioOf(cut).size();
    if (got.size() < held || got.size() > m_wholeAudio.size())
        return ::testing::AssertionFailure() << got.size() << " bytes of audio, the cut file has "
                                             << held << ", the whole " << m_wholeAudio.size();
    if (got.compare(0, got.size(), m_wholeAudio, 0, got.size()) != 0)
        return ::testing::AssertionFailure()
               << "the " << got.size() << " bytes of audio are not the whole copy's first";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
