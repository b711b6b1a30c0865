#include "support/CuePointFile.h"

#include "support/FfmpegFixture.h"
#include "support/FlvWriter.h"

#include <cstdint>
#include <cstring>

namespace testsupport {
namespace {

using Bytes = FlvWriter::Bytes;

std::uint32_t Be(const std::string& b, std::size_t at, int n)
{
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    return v;
}

void PutString(Bytes& out, const std::string& text)
{
    out.push_back(static_cast<std::uint8_t>(text.size() >> 8));
    out.push_back(static_cast<std::uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

void PutStringValue(Bytes& out, const std::string& text)
{
    out.push_back(0x02);
    PutString(out, text);
}

void PutNumberValue(Bytes& out, double n)
{
    out.push_back(0x00);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &n, sizeof bits);
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void PutObjectEnd(Bytes& out)
{
    out.insert(out.end(), {0x00, 0x00, 0x09});
}

Bytes OnCuePoint(double time, const std::string& name)
{
    Bytes body;
    PutStringValue(body, "onCuePoint");
    body.push_back(0x03);
    PutString(body, "name");
    PutStringValue(body, name);
    PutString(body, "time");
    PutNumberValue(body, time);
    PutString(body, "type");
    PutStringValue(body, "navigation");
    PutString(body, "parameters");
    body.push_back(0x03);
    PutObjectEnd(body);
    PutObjectEnd(body);
    return body;
}

} // namespace

bool WriteWithCuePoints(const std::string& source, const std::string& out,
                        const std::vector<std::pair<double, std::string>>& points)
{
    const std::string b = ReadFileBytes(source);
    if (b.size() < 13 || b.compare(0, 3, "FLV") != 0)
        return false;
    FlvWriter w(FlvWriter::Empty{});
    w.Header(static_cast<std::uint8_t>(b[3]), static_cast<std::uint8_t>(b[4]));
    std::size_t next = 0;
    for (std::size_t at = Be(b, 5, 4) + 4; at + 11 <= b.size();) {
        const std::uint8_t type = static_cast<std::uint8_t>(b[at]) & 0x1f;
        const std::uint32_t size = Be(b, at + 1, 3);
        const std::uint32_t ms = Be(b, at + 4, 3) | Be(b, at + 7, 1) << 24;
        if (at + 11 + size > b.size())
            break;
        if (type == 8 || type == 9)
            for (; next < points.size() && points[next].first * 1000 <= ms; ++next)
                w.Tag(18, static_cast<std::uint32_t>(points[next].first * 1000),
                      OnCuePoint(points[next].first, points[next].second));
        w.Tag(type, ms, Bytes(b.begin() + at + 11, b.begin() + at + 11 + size));
        at += 11 + size + 4;
    }
    return w.WriteFile(out);
}

} // namespace testsupport
