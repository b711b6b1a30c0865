// A long FLV of small tags, for cutting while it is read, and what a walk of
// it may give once cut. Tag j (from 0) is MP3 audio when j is even and
// Sorenson video when odd, each payload its own pattern, with timestamp
// 10 * (j + 1): a walk's duration (where its last tag ends) tells how many
// tags it read, and an audio
// copy that lost, doubled or zeroed a piece no longer matches.
//
//   FlvCutFile file(240000);                 // about 64 MB
//   file.Write(path);
//   ... truncate(path, cut) while it is scanned ...
//   EXPECT_TRUE(file.IsScanOfCut(info, cut));
//   file.Restore(path, cut);                 // whole again, for the next run
#pragma once

#include "flv/facts/FlvInfo.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testsupport {

class FlvCutFile
{
public:
    explicit FlvCutFile(std::size_t tags);

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }
    std::size_t tags() const { return m_ends.size(); }
    // Bytes up to the end of tag k's PreviousTagSize: k tags whole.
    std::size_t PrefixOf(std::size_t k) const { return k == 0 ? m_start : m_ends[k - 1]; }

    bool Write(const std::string& path) const;
    // Puts back what a cut at `cut` took away.
    bool Restore(const std::string& path, std::size_t cut) const;

    // The record of the first n bytes, as a scan of a file of that length.
    flv::FlvInfo ScanOf(std::size_t n) const;
    // The audio copy of the first n bytes.
    std::string AudioOf(std::size_t n) const;
    // How many tags start with a whole header in the first n bytes.
    std::size_t HeadersIn(std::size_t n) const;
    // How many whole tags a scan read that gave this duration (each tag
    // ends 10 ms after the one before it); tags() + 1 when none.
    std::size_t TagsOfDuration(std::int64_t durationMs) const;

    // Whether got is what a scan of the file, cut to `cut` bytes at some
    // moment of it, may give: the whole file's record (the scan ended
    // first), or the size found cut and the tags read up to then counted,
    // at least those the cut file holds.
    ::testing::AssertionResult IsScanOfCut(const flv::FlvInfo& got, std::size_t cut) const;
    // The same for an audio copy: a prefix of the whole copy, at least as
    // long as the cut file's.
    ::testing::AssertionResult IsAudioOfCut(const std::string& got, std::size_t cut) const;

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_start = 0;
    std::vector<std::size_t> m_ends;
    std::string m_wholeAudio;
};

} // namespace testsupport
