#include "WireMessage.h"

namespace desktop {

namespace {

std::uint64_t ReadBig(const std::uint8_t* p, int count)
{
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i)
        v = (v << 8) | p[i];
    return v;
}

void AppendBig(std::vector<std::uint8_t>& out, std::uint64_t v, int count)
{
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

bool IsKnownType(std::uint8_t t)
{
    switch (static_cast<WireType>(t)) {
    case WireType::FindWindow:
    case WireType::CopyData:
    case WireType::Activate:
    case WireType::WindowFound:
    case WireType::CopyDataDone:
    case WireType::ActivateDone:
        return true;
    }
    return false;
}

// Whether a body of bodyLength bytes can belong to type t at all.
bool BodyLengthFits(WireType t, std::size_t bodyLength)
{
    switch (t) {
    case WireType::FindWindow:
        return bodyLength <= kMaxTitleBytes;
    case WireType::CopyData:
        return bodyLength >= 12 && bodyLength - 12 <= kMaxCopyDataBytes;
    default:
        return bodyLength == 8;
    }
}

} // namespace

WireParse ParseWireMessage(const std::uint8_t* data, std::size_t size, WireMessage& out)
{
    if (size < kFrameHeaderSize)
        return {WireStatus::Incomplete, 0};
    const std::uint64_t length = ReadBig(data, 4);
    if (length < 1 || length > kMaxFrameLength)
        return {WireStatus::Malformed, 0};
    if (size < kFrameHeaderSize + 1)
        return {WireStatus::Incomplete, 0};
    const std::uint8_t typeByte = data[kFrameHeaderSize];
    if (!IsKnownType(typeByte))
        return {WireStatus::Malformed, 0};
    const auto type = static_cast<WireType>(typeByte);
    const std::size_t bodyLength = static_cast<std::size_t>(length) - 1;
    if (!BodyLengthFits(type, bodyLength))
        return {WireStatus::Malformed, 0};
    const std::uint8_t* body = data + kFrameHeaderSize + 1;
    const std::size_t have = size - kFrameHeaderSize - 1;

    // A copy-data record states its own size; it must agree with the frame,
    // which can be told as soon as the size field is in.
    if (type == WireType::CopyData && have >= 12 && ReadBig(body + 8, 4) != bodyLength - 12)
        return {WireStatus::Malformed, 0};
    if (have < bodyLength)
        return {WireStatus::Incomplete, 0};

    WireMessage m;
    m.type = type;
    if (type == WireType::FindWindow) {
        m.bytes.assign(reinterpret_cast<const char*>(body), bodyLength);
    } else if (type == WireType::CopyData) {
        m.value = ReadBig(body, 8);
        m.bytes.assign(reinterpret_cast<const char*>(body + 12), bodyLength - 12);
    } else {
        m.value = ReadBig(body, 8);
    }
    out = std::move(m);
    return {WireStatus::Complete, kFrameHeaderSize + static_cast<std::size_t>(length)};
}

std::vector<std::uint8_t> SerializeWireMessage(const WireMessage& message)
{
    const WireType t = message.type;
    if (!IsKnownType(static_cast<std::uint8_t>(t)))
        return {};
    std::size_t bodyLength = 8;
    if (t == WireType::FindWindow) {
        if (message.value != 0)
            return {};
        bodyLength = message.bytes.size();
    } else if (t == WireType::CopyData) {
        bodyLength = 12 + message.bytes.size();
    } else if (!message.bytes.empty()) {
        return {};
    }
    if (!BodyLengthFits(t, bodyLength))
        return {};

    std::vector<std::uint8_t> out;
    out.reserve(kFrameHeaderSize + 1 + bodyLength);
    AppendBig(out, 1 + bodyLength, 4);
    out.push_back(static_cast<std::uint8_t>(t));
    if (t != WireType::FindWindow)
        AppendBig(out, message.value, 8);
    if (t == WireType::CopyData)
        AppendBig(out, message.bytes.size(), 4);
    out.insert(out.end(), message.bytes.begin(), message.bytes.end());
    return out;
}

} // namespace desktop
