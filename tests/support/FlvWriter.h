// Builds FLV files byte by byte for tests, so every edge case of the format
// (odd DataOffsets, cut-off tags, extended timestamps, wrong sizes) can be
// made in code instead of committed as media.
//
//   FlvWriter w;                      // "FLV", version 1, flags audio+video, DataOffset 9
//   w.Audio(0, 0x2F, {1, 2, 3});      // tag type 8 at 0 ms, header byte, payload
//   w.Video(40, 0x22, {0, 0});        // tag type 9 at 40 ms
//   w.Script(0, "onMetaData");        // tag type 18 holding an AMF0 name
//   w.WriteFile(dir + "/a.flv");
//
// Header(), Tag() and PreviousTagSize() give full control: any version, any
// DataOffset (the gap up to it is zero-filled), any DataSize that differs
// from the real body, raw bytes appended anywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

class FlvWriter
{
public:
    using Bytes = std::vector<std::uint8_t>;

    // Starts with the usual 9-byte header and PreviousTagSize0.
    FlvWriter();
    // Starts empty; call Header() (or Raw()) yourself.
    struct Empty
    {
    };
    explicit FlvWriter(Empty) {}

    // "FLV", version, TypeFlags, DataOffset; then zero bytes up to DataOffset
    // (when it is beyond 9) and PreviousTagSize0 unless told otherwise.
    FlvWriter& Header(std::uint8_t version = 1, std::uint8_t flags = 0x05,
                      std::uint32_t dataOffset = 9, bool previousTagSize0 = true);

    // One tag: 11-byte header, body, and its PreviousTagSize (11 + body
    // size). The timestamp's bits 24-31 go into TimestampExtended.
    // dataSize overrides the DataSize field (kBodySize: the body's length).
    static constexpr std::uint32_t kBodySize = 0xFFFFFFFF;
    FlvWriter& Tag(std::uint8_t type, std::uint32_t timestampMs, const Bytes& body,
                   std::uint32_t dataSize = kBodySize, bool previousTagSize = true);

    FlvWriter& Audio(std::uint32_t timestampMs, std::uint8_t header, const Bytes& payload = {});
    FlvWriter& Video(std::uint32_t timestampMs, std::uint8_t header, const Bytes& payload = {});
    // A script-data tag: AMF0 string `name` followed by an empty ECMA array.
    FlvWriter& Script(std::uint32_t timestampMs, const std::string& name = "onMetaData");

    FlvWriter& PreviousTagSize(std::uint32_t value);
    FlvWriter& Raw(const Bytes& bytes);
    // Drops the last n bytes (a download cut off).
    FlvWriter& Truncate(std::size_t n);

    const Bytes& bytes() const { return m_bytes; }
    std::size_t size() const { return m_bytes.size(); }

    // Writes the bytes to path; false when the file cannot be written.
    bool WriteFile(const std::string& path) const;

    // A payload of n bytes with a recognisable pattern (seeded by `seed`).
    static Bytes Pattern(std::size_t n, std::uint8_t seed = 0);

private:
    void PutU8(std::uint32_t v) { m_bytes.push_back(static_cast<std::uint8_t>(v)); }
    void PutU24(std::uint32_t v);
    void PutU32(std::uint32_t v);

    Bytes m_bytes;
};

} // namespace testsupport
