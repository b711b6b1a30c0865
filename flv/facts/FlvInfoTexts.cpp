#include "flv/facts/FlvInfoTexts.h"

#include "flv/facts/FlvInfoFields.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace flv {

namespace {

// Fixed-point text that does not depend on the process's locale (the
// program runs under the user's, which may use a decimal comma).
std::string Fixed(double value, int precision)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    return std::string(buf, r.ptr);
}

std::string Decimal(std::int64_t value)
{
    return std::to_string(value);
}

} // namespace

std::string FormatDuration(std::int64_t durationMs)
{
    if (durationMs > kLongestDurationMs)
        return ">" + FormatDuration(kLongestDurationMs);
    if (durationMs < -kLongestDurationMs)
        return "<-" + FormatDuration(kLongestDurationMs);
    if (durationMs < 0)
        return "-" + FormatDuration(-durationMs);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld.%03lld",
                  static_cast<long long>(durationMs / 60000),
                  static_cast<long long>(durationMs % 60000 / 1000),
                  static_cast<long long>(durationMs % 1000));
    return buf;
}

std::string FormatDurationSeconds(double seconds)
{
    if (std::isnan(seconds))
        return "";
    // Compared before any conversion: a double past the integer range
    // converts to nothing defined.
    double ms = seconds * 1000.0;
    constexpr double kLongest = static_cast<double>(kLongestDurationMs);
    if (ms >= kLongest + 0.5)
        return FormatDuration(kLongestDurationMs + 1);
    if (ms <= -(kLongest + 0.5))
        return FormatDuration(-kLongestDurationMs - 1);
    return FormatDuration(std::llround(ms));
}

std::string FormatFileSize(std::int64_t bytes)
{
    return Fixed(static_cast<double>(bytes) / 1024.0, 1) + " KB";
}

std::string FormatFrameRate(std::int32_t frameRate100)
{
    return Fixed(frameRate100 / 100.0, 2);
}

std::string FormatKilobits(std::int64_t bitsPerSecond)
{
    return Decimal((bitsPerSecond + 500) / 1000);
}

std::string FormatChannels(std::int32_t channels)
{
    if (channels == 0)
        return "";
    return channels == 1 ? "Mono" : "Stereo";
}

std::string FormatBitDepth(std::int32_t bits)
{
    return bits > 0 ? Decimal(bits) + " bits" : "";
}

std::string FormatSeconds(std::int64_t ms)
{
    return Fixed(static_cast<double>(ms) / 1000.0, 3) + " s";
}

FlvInfoTexts MakeInfoTexts(const FlvInfo& info)
{
    FlvInfoTexts texts;
    for (const FlvInfoField& field : InfoFields())
        texts.push_back({field.variable, field.format(info)});
    return texts;
}

} // namespace flv
