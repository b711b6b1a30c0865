#include "FactsFixtures.h"

#include <algorithm>

namespace factsfixtures {

testsupport::FlvWriter SoundClip(int pictures, const amf0bytes::Props& extra,
                                 std::uint32_t dataOffset)
{
    using namespace amf0bytes;
    std::vector<double> positions((pictures + 24) / 25, 0), times;
    for (std::size_t k = 0; k < positions.size(); ++k)
        times.push_back(static_cast<double>(k));
    double fileSize = 0;
    // The index's positions move with the metadata's size, which does not
    // depend on the numbers in it: a first build tells them.
    for (int pass = 0; pass < 2; ++pass) {
        Props props = {{"duration", Num(pictures * 0.04)},
                       {"filesize", Num(fileSize)},
                       {"width", Num(320)},
                       {"height", Num(240)},
                       {"framerate", Num(25)},
                       {"videocodecid", Num(2)},
                       {"audiocodecid", Num(2)},
                       {"stereo", Bool(true)}};
        for (const auto& [name, value] : extra) {
            auto same = [&](const auto& p) { return p.first == name; };
            if (auto it = std::find_if(props.begin(), props.end(), same); it != props.end())
                it->second = value;
            else
                props.emplace_back(name, value);
        }
        props.emplace_back("keyframes", Keyframes(positions, times));
        testsupport::FlvWriter w(testsupport::FlvWriter::Empty{});
        w.Header(1, 0x05, dataOffset);
        w.Tag(18, 0, MetaDataBody(props));
        std::vector<std::uint64_t> keys;
        AppendClip(w, pictures, 25, &keys);
        if (pass == 1)
            return w;
        for (std::size_t k = 0; k < keys.size(); ++k)
            positions[k] = static_cast<double>(keys[k]);
        fileSize = static_cast<double>(w.size());
    }
    return testsupport::FlvWriter();
}

std::vector<std::uint64_t> TagOffsets(const Bytes& file)
{
    std::vector<std::uint64_t> offsets;
    std::uint64_t at = (std::uint64_t{file[5]} << 24 | std::uint64_t{file[6]} << 16 |
                        std::uint64_t{file[7]} << 8 | file[8]) +
                       4;
    while (at + 11 <= file.size()) {
        offsets.push_back(at);
        at +=
            11 +
            (std::uint64_t{file[at + 1]} << 16 | std::uint64_t{file[at + 2]} << 8 | file[at + 3]) +
            4;
    }
    return offsets;
}

Bytes SorensonPicture(int width, int height, bool key)
{
    Bits b;
    b.Put(key ? 0x12 : 0x22, 8);
    b.Put(1, 17).Put(0, 5).Put(0, 8).Put(1, 3).Put(width, 16).Put(height, 16).Put(key ? 0 : 1, 2);
    Bytes body = b.bytes();
    const Bytes rest = testsupport::FlvWriter::Pattern(60, 7);
    body.insert(body.end(), rest.begin(), rest.end());
    return body;
}

void AppendClip(testsupport::FlvWriter& w, int pictures, int gop,
                std::vector<std::uint64_t>* keyFrames, std::uint32_t startMs)
{
    for (int k = 0; k < pictures; ++k) {
        const std::uint32_t ms = startMs + 40 * static_cast<std::uint32_t>(k);
        const bool key = k % gop == 0;
        if (key && keyFrames)
            keyFrames->push_back(w.size());
        w.Tag(9, ms, SorensonPicture(320, 240, key));
        w.Audio(ms, 0x2F, testsupport::FlvWriter::Pattern(40, static_cast<std::uint8_t>(k)));
    }
}

std::vector<Bytes> AnnexBUnits(const std::string& stream)
{
    std::vector<Bytes> units;
    std::size_t i = 0, start = std::string::npos;
    const auto& s = stream;
    while (i + 3 <= s.size()) {
        if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
            if (start != std::string::npos) {
                std::size_t end = i;
                while (end > start && s[end - 1] == 0)
                    --end;
                units.emplace_back(s.begin() + static_cast<std::ptrdiff_t>(start),
                                   s.begin() + static_cast<std::ptrdiff_t>(end));
            }
            i += 3;
            start = i;
        } else {
            ++i;
        }
    }
    if (start != std::string::npos && start < s.size())
        units.emplace_back(s.begin() + static_cast<std::ptrdiff_t>(start), s.end());
    return units;
}

Bytes HevcConfiguration(const std::vector<Bytes>& parameterSets)
{
    // Version 1, then fixed fields the parser passes over; 4-byte lengths.
    Bytes out{1,
              1,
              0x60,
              0,
              0,
              0,
              0x90,
              0,
              0,
              0,
              0,
              0,
              93,
              0xF0,
              0,
              0xFC,
              0xFD,
              0xF8,
              0xF8,
              0,
              0,
              0x0F,
              static_cast<std::uint8_t>(parameterSets.size())};
    for (const Bytes& nal : parameterSets) {
        out.push_back(static_cast<std::uint8_t>(0x80 | ((nal[0] >> 1) & 0x3F)));
        out.insert(out.end(), {0, 1, static_cast<std::uint8_t>(nal.size() >> 8),
                               static_cast<std::uint8_t>(nal.size())});
        out.insert(out.end(), nal.begin(), nal.end());
    }
    return out;
}

Bytes FirstObu(const std::string& stream, unsigned type)
{
    std::size_t p = 0;
    while (p < stream.size()) {
        const std::size_t start = p;
        const unsigned char header = static_cast<unsigned char>(stream[p++]);
        if (header & 0x04)
            ++p;
        std::uint64_t size = 0;
        for (int i = 0; i < 8 && p < stream.size(); ++i) {
            const unsigned char b = static_cast<unsigned char>(stream[p++]);
            size |= std::uint64_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80))
                break;
        }
        p += static_cast<std::size_t>(size);
        if (((header >> 3) & 0x0F) == type && p <= stream.size())
            return Bytes(stream.begin() + static_cast<std::ptrdiff_t>(start),
                         stream.begin() + static_cast<std::ptrdiff_t>(p));
    }
    return {};
}

Bytes Av1Configuration(const Bytes& sequenceHeader)
{
    Bytes out{0x81, 0x00, 0x0C, 0x00};
    out.insert(out.end(), sequenceHeader.begin(), sequenceHeader.end());
    return out;
}

Bytes EnhancedVideo(unsigned packetType, const char* fourCc, const Bytes& data)
{
    Bytes out{static_cast<std::uint8_t>(0x90 | packetType)};
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(fourCc[i]));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

flv::CheckReport Check(const Bytes& file)
{
    return flv::CheckBuffer(file.data(), file.size());
}

std::string Describe(const flv::CheckReport& report)
{
    std::string text;
    for (const flv::Finding& f : report.findings)
        text += std::to_string(f.offset) + " " + flv::FindingName(f.kind) + ": " + f.detail + "\n";
    return text;
}

} // namespace factsfixtures
