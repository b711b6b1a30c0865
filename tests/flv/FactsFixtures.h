// Pieces of FLV files for the tests of the facts, the damage report and the
// repair: onMetaData bodies in AMF0, and enhanced FLV tags around raw HEVC
// and AV1 streams that ffmpeg makes (its FLV muxer writes neither).
#pragma once

#include "flv/check/CheckReport.h"
#include "platform/flash/protocol/Amf0Bytes.h"
#include "support/FlvWriter.h"

#include <string>
#include <vector>

namespace factsfixtures {

using Bytes = testsupport::FlvWriter::Bytes;

// Bits written most significant first, as codec headers hold them.
class Bits
{
public:
    Bits& Put(std::uint64_t value, unsigned count)
    {
        for (unsigned i = count; i-- > 0;)
            Bit((value >> i) & 1);
        return *this;
    }
    // ue(v): the Exp-Golomb code.
    Bits& Ue(std::uint32_t value)
    {
        std::uint64_t v = std::uint64_t{value} + 1;
        unsigned length = 0;
        while ((v >> length) > 1)
            ++length;
        Put(0, length);
        return Put(v, length + 1);
    }
    Bytes bytes() const { return m_bytes; }

private:
    void Bit(unsigned b)
    {
        if (m_used % 8 == 0)
            m_bytes.push_back(0);
        if (b)
            m_bytes.back() |= static_cast<std::uint8_t>(0x80 >> (m_used % 8));
        ++m_used;
    }
    Bytes m_bytes;
    std::size_t m_used = 0;
};

// A Sorenson H.263 video tag body: its header byte (key or inter frame) and
// a picture header of a custom 16-bit size, then some picture bytes.
Bytes SorensonPicture(int width, int height, bool key);

// A clip of `pictures` Sorenson frames of 320x240 at 25 a second, a key
// frame every `gop`, each with an MP3 tag beside it, appended to w; the
// offsets of the key frame tags go to keyFrames.
void AppendClip(testsupport::FlvWriter& w, int pictures, int gop,
                std::vector<std::uint64_t>* keyFrames = nullptr, std::uint32_t startMs = 0);

inline Bytes ToBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// A script tag body: "onMetaData" and an ECMA array of the properties.
inline Bytes MetaDataBody(const amf0bytes::Props& props)
{
    return ToBytes(amf0bytes::Str("onMetaData") +
                   amf0bytes::Ecma(static_cast<std::uint32_t>(props.size()), props));
}

inline std::string Numbers(const std::vector<double>& values)
{
    std::vector<std::string> items;
    for (double v : values)
        items.push_back(amf0bytes::Num(v));
    return amf0bytes::Strict(items);
}

inline std::string Keyframes(const std::vector<double>& positions, const std::vector<double>& times)
{
    return amf0bytes::Obj({{"filepositions", Numbers(positions)}, {"times", Numbers(times)}});
}

// The NAL units of an Annex B stream, without their start codes.
std::vector<Bytes> AnnexBUnits(const std::string& stream);
// An HEVCDecoderConfigurationRecord holding the parameter sets given.
Bytes HevcConfiguration(const std::vector<Bytes>& parameterSets);
// The first OBU of a type in a low-overhead OBU stream, header and size included.
Bytes FirstObu(const std::string& stream, unsigned type);
// An AV1CodecConfigurationRecord holding one sequence header OBU.
Bytes Av1Configuration(const Bytes& sequenceHeader);
// An enhanced video tag body: key frame, packet type, FourCC, data.
Bytes EnhancedVideo(unsigned packetType, const char* fourCc, const Bytes& data);

// A sound file: `pictures` of AppendClip after an onMetaData that tells the
// truth (duration, filesize, width, height, framerate, codecs, an index of
// the key frames) and holds `extra` too (in place of the truth, where it
// names the same property); the header's DataOffset as given.
testsupport::FlvWriter SoundClip(int pictures = 50, const amf0bytes::Props& extra = {},
                                 std::uint32_t dataOffset = 9);

// The offsets of the tag headers of a well-formed file, in order.
std::vector<std::uint64_t> TagOffsets(const Bytes& file);

// The damage report of a file in memory.
flv::CheckReport Check(const Bytes& file);
// Its findings, "offset kind: detail" a line, for failure messages.
std::string Describe(const flv::CheckReport& report);

} // namespace factsfixtures
