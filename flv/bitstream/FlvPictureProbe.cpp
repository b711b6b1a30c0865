#include "flv/bitstream/FlvPictureProbe.h"

#include "flv/bitstream/FlvAv1Header.h"
#include "flv/bitstream/FlvH264Sps.h"
#include "flv/bitstream/FlvHevcSps.h"
#include "flv/bitstream/FlvScreenVideoHeader.h"
#include "flv/bitstream/FlvSorensonHeader.h"
#include "flv/bitstream/FlvVp6Header.h"

namespace flv {

namespace {

enum class Family
{
    Other,
    Sorenson,
    ScreenVideo,
    Vp6,
    Vp6Alpha,
    Avc,
    Hevc,
    Av1,
};

Family FamilyOf(const VideoTagHeader& h)
{
    if (h.enhanced) {
        if (h.fourCc == FourCc("avc1"))
            return Family::Avc;
        if (h.fourCc == FourCc("hvc1"))
            return Family::Hevc;
        if (h.fourCc == FourCc("av01"))
            return Family::Av1;
        return Family::Other;
    }
    switch (h.codecId) {
    case kCodecSorenson:
        return Family::Sorenson;
    case kCodecScreenVideo:
    case kCodecScreenVideo2:
        return Family::ScreenVideo;
    case kCodecVp6:
        return Family::Vp6;
    case kCodecVp6Alpha:
        return Family::Vp6Alpha;
    case kCodecAvc:
        return Family::Avc;
    case kCodecHevc:
        return Family::Hevc;
    default:
        return Family::Other;
    }
}

} // namespace

void FlvPictureProbe::Add(const VideoTagHeader& header, const std::uint8_t* body, std::size_t size)
{
    if (m_done || (!header.picture && !header.sequenceStart) || header.dataOffset > size)
        return;
    const std::uint8_t* data = body + header.dataOffset;
    const std::size_t n = size - header.dataOffset;
    PictureSize found;
    bool ok = false;
    switch (FamilyOf(header)) {
    case Family::Sorenson:
        ok = ParseSorensonPictureHeader(data, n, found) != 0;
        break;
    case Family::ScreenVideo:
        ok = ParseScreenVideoHeader(data, n, found) != 0;
        break;
    case Family::Vp6:
    case Family::Vp6Alpha:
        ok = ParseVp6Header(data, n, FamilyOf(header) == Family::Vp6Alpha, found) != 0;
        break;
    case Family::Avc:
        ok = header.sequenceStart ? ParseAvcConfiguration(data, n, found, m_lengthSize) != 0
                                  : FindH264SpsInSample(data, n, m_lengthSize, found);
        break;
    case Family::Hevc:
        ok = header.sequenceStart ? ParseHevcConfiguration(data, n, found, m_lengthSize) != 0
                                  : FindHevcSpsInSample(data, n, m_lengthSize, found);
        break;
    case Family::Av1:
        ok = header.sequenceStart ? ParseAv1Configuration(data, n, found) != 0
                                  : FindAv1SequenceHeader(data, n, found);
        break;
    case Family::Other:
        break;
    }
    if (ok)
        m_size = found;
    // A configuration that gave nothing leaves the first picture to try.
    m_done = ok || header.picture;
}

} // namespace flv
