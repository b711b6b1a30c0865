// Finds the picture size of a video track from its first tags: the decoder
// configuration where the codec has one (H.264, HEVC, AV1), else the header
// of the first picture. Nothing is decoded, and once the first picture has
// been looked at the probe wants no more tags, so a scan stays one cheap pass.
#pragma once

#include "flv/bitstream/FlvCodecs.h"
#include "flv/bitstream/FlvPictureSize.h"

#include <cstddef>
#include <cstdint>

namespace flv {

class FlvPictureProbe
{
public:
    // Body bytes a tag must show for the probe to find the size in it.
    static constexpr std::size_t kBodyWanted = 4096;

    // Whether the probe still looks at video tags.
    bool wanted() const { return !m_done; }
    // A video tag: its parsed header and the first bytes of its body.
    void Add(const VideoTagHeader& header, const std::uint8_t* body, std::size_t size);
    const PictureSize& size() const { return m_size; }

private:
    bool m_done = false;
    unsigned m_lengthSize = 4; // NAL unit length size, from the configuration
    PictureSize m_size;
};

} // namespace flv
