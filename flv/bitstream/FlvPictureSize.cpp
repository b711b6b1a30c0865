#include "flv/bitstream/FlvPictureSize.h"

#include <cstdint>
#include <numeric>

namespace flv {

int PictureSize::DisplayWidth() const
{
    if (sarWidth <= 0 || sarHeight <= 0 || square())
        return width;
    std::int64_t w = (std::int64_t{width} * sarWidth + sarHeight / 2) / sarHeight;
    return w > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(w);
}

std::string PictureSize::DisplayAspect() const
{
    if (!known() || sarWidth <= 0 || sarHeight <= 0)
        return {};
    // Exact, from the sample shape rather than the rounded display width.
    const std::int64_t w = std::int64_t{width} * sarWidth;
    const std::int64_t h = std::int64_t{height} * sarHeight;
    const std::int64_t common = std::gcd(w, h);
    return std::to_string(w / common) + ":" + std::to_string(h / common);
}

std::string PictureSize::LevelText() const
{
    if (level1b)
        return "1b";
    if (level10 <= 0)
        return {};
    std::string text = std::to_string(level10 / 10);
    if (level10 % 10)
        text += "." + std::to_string(level10 % 10);
    return text;
}

const char* PictureSize::ChromaText() const
{
    static const char* const kNames[] = {"4:0:0", "4:2:0", "4:2:2", "4:4:4"};
    return chromaFormat >= 0 && chromaFormat <= 3 ? kNames[chromaFormat] : "";
}

} // namespace flv
