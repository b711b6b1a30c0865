// File side of the metadata reader: walks the FLV tag headers to the first
// onMetaData script tag and hands its body to the memory parser.
#include "Amf0.h"

#include <fstream>

namespace flash {
namespace {

constexpr std::uint64_t kSearchLimit = 1 << 20; // bytes of tags searched
constexpr unsigned kScriptTag = 18;

std::uint64_t BigEndian(const unsigned char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

std::optional<Value> ReadFlvMetaData(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    unsigned char header[9];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header))
        return std::nullopt;
    if (header[0] != 'F' || header[1] != 'L' || header[2] != 'V')
        return std::nullopt;
    const std::uint64_t dataOffset = BigEndian(header + 5, 4);
    if (dataOffset < sizeof header)
        return std::nullopt;

    // Each tag: the previous tag's size (4 bytes), then an 11-byte header.
    std::uint64_t offset = dataOffset;
    while (offset - dataOffset < kSearchLimit) {
        unsigned char tag[15];
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(reinterpret_cast<char*>(tag), sizeof tag))
            return std::nullopt;
        const unsigned type = tag[4] & 0x1F;
        const std::uint64_t size = BigEndian(tag + 5, 3);
        const bool filtered = (tag[4] & 0x20) != 0; // encrypted: not readable here
        if (type == kScriptTag && !filtered) {
            std::string body(static_cast<std::size_t>(size), '\0');
            if (!in.read(body.data(), static_cast<std::streamsize>(size)))
                return std::nullopt;
            auto script = ReadScriptData(body);
            if (script && script->name == "onMetaData")
                return std::move(script->value);
        }
        offset += sizeof tag + size;
    }
    return std::nullopt;
}

} // namespace flash
