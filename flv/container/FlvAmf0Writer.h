// AMF0 values written into a script tag body, for the metadata of a
// repaired copy. Numbers are always 8-byte doubles, so a body's size does
// not depend on the numbers in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace flv {

class FlvAmf0Writer
{
public:
    explicit FlvAmf0Writer(std::vector<std::uint8_t>& out) : m_out(out) {}

    void String(const std::string& s); // a long string beyond 65535 bytes
    void Number(double value);
    void Boolean(bool value);
    // A property name inside an object or ECMA array (at most 65535 bytes).
    void Name(const std::string& name);
    void BeginEcmaArray(std::uint32_t count);
    void BeginObject();
    void EndObject();
    void NumberArray(const std::vector<double>& values);
    // Bytes that already are one AMF0 value.
    void Raw(const std::vector<std::uint8_t>& bytes) { RawBytes(bytes.data(), bytes.size()); }
    void RawBytes(const std::uint8_t* bytes, std::size_t n);

private:
    void Put(std::uint64_t value, int bytes);

    std::vector<std::uint8_t>& m_out;
};

} // namespace flv
