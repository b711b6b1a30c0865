#include "flv/bitstream/FlvPictureSize.h"

#include <cstdint>

namespace flv {

int PictureSize::DisplayWidth() const
{
    if (sarWidth <= 0 || sarHeight <= 0 || square())
        return width;
    std::int64_t w = (std::int64_t{width} * sarWidth + sarHeight / 2) / sarHeight;
    return w > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(w);
}

} // namespace flv
