// The picture size of a video stream, which the containers need before the
// first packet: the stream's first frames are given to libavcodec's decoder
// until it knows the size (for H.264 and HEVC from the sequence parameter
// set, for the others from the first picture's header).
#pragma once

#include <cstdint>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace flv::media {

class VideoProbe
{
public:
    VideoProbe() = default;
    ~VideoProbe();
    VideoProbe(const VideoProbe&) = delete;
    VideoProbe& operator=(const VideoProbe&) = delete;

    // False when libavcodec has no decoder for the codec.
    bool Open(AVCodecID codec, const std::vector<std::uint8_t>& extradata);
    // One packet; true once the size is known.
    bool Feed(AVPacket* packet);
    // No more packets: lets the decoder give out what it holds.
    void Finish();

    bool known() const { return m_width > 0 && m_height > 0; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    AVPixelFormat pixelFormat() const { return m_format; }

private:
    void Take();

    AVCodecContext* m_decoder = nullptr;
    AVFrame* m_frame = nullptr;
    int m_width = 0;
    int m_height = 0;
    AVPixelFormat m_format = AV_PIX_FMT_NONE;
};

// The extradata of parameters or of a decoder, allocated as libavcodec
// wants it (zeros after it); false when out of memory.
bool SetExtradata(AVCodecParameters* parameters, const std::vector<std::uint8_t>& bytes);
bool SetExtradata(AVCodecContext* context, const std::vector<std::uint8_t>& bytes);

} // namespace flv::media
