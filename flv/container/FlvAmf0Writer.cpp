#include "flv/container/FlvAmf0Writer.h"

#include <bit>

namespace flv {

void FlvAmf0Writer::Put(std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        m_out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void FlvAmf0Writer::String(const std::string& s)
{
    const bool longString = s.size() > 0xFFFF;
    m_out.push_back(longString ? 0x0C : 0x02);
    Put(s.size(), longString ? 4 : 2);
    m_out.insert(m_out.end(), s.begin(), s.end());
}

void FlvAmf0Writer::Number(double value)
{
    m_out.push_back(0x00);
    Put(std::bit_cast<std::uint64_t>(value), 8);
}

void FlvAmf0Writer::Boolean(bool value)
{
    m_out.push_back(0x01);
    m_out.push_back(value ? 1 : 0);
}

void FlvAmf0Writer::Name(const std::string& name)
{
    const std::size_t n = name.size() > 0xFFFF ? 0xFFFF : name.size();
    Put(n, 2);
    m_out.insert(m_out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
}

void FlvAmf0Writer::BeginEcmaArray(std::uint32_t count)
{
    m_out.push_back(0x08);
    Put(count, 4);
}

void FlvAmf0Writer::BeginObject()
{
    m_out.push_back(0x03);
}

void FlvAmf0Writer::EndObject()
{
    Put(0, 2);
    m_out.push_back(0x09);
}

void FlvAmf0Writer::NumberArray(const std::vector<double>& values)
{
    m_out.push_back(0x0A);
    Put(values.size(), 4);
    for (double v : values)
        Number(v);
}

void FlvAmf0Writer::RawBytes(const std::uint8_t* bytes, std::size_t n)
{
    m_out.insert(m_out.end(), bytes, bytes + n);
}

} // namespace flv
