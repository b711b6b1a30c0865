#include "VideoProbe.h"

#include <cstring>

namespace flv::media {

namespace {

bool CopyExtradata(std::uint8_t*& extradata, int& extradataSize,
                   const std::vector<std::uint8_t>& bytes)
{
    av_freep(&extradata);
    extradataSize = 0;
    if (bytes.empty())
        return true;
    extradata = static_cast<std::uint8_t*>(av_mallocz(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!extradata)
        return false;
    std::memcpy(extradata, bytes.data(), bytes.size());
    extradataSize = static_cast<int>(bytes.size());
    return true;
}

} // namespace

bool SetExtradata(AVCodecParameters* parameters, const std::vector<std::uint8_t>& bytes)
{
    return CopyExtradata(parameters->extradata, parameters->extradata_size, bytes);
}

bool SetExtradata(AVCodecContext* context, const std::vector<std::uint8_t>& bytes)
{
    return CopyExtradata(context->extradata, context->extradata_size, bytes);
}

VideoProbe::~VideoProbe()
{
    avcodec_free_context(&m_decoder);
    av_frame_free(&m_frame);
}

bool VideoProbe::Open(AVCodecID codec, const std::vector<std::uint8_t>& extradata)
{
    const AVCodec* decoder = avcodec_find_decoder(codec);
    if (!decoder)
        return false;
    m_decoder = avcodec_alloc_context3(decoder);
    m_frame = av_frame_alloc();
    if (!m_decoder || !m_frame)
        return false;
    if (!extradata.empty()) {
        m_decoder->extradata =
            static_cast<std::uint8_t*>(av_mallocz(extradata.size() + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!m_decoder->extradata)
            return false;
        std::memcpy(m_decoder->extradata, extradata.data(), extradata.size());
        m_decoder->extradata_size = static_cast<int>(extradata.size());
    }
    // One thread: the size comes with the first picture, not a few later.
    m_decoder->thread_count = 1;
    return avcodec_open2(m_decoder, decoder, nullptr) >= 0;
}

void VideoProbe::Take()
{
    while (!known() && avcodec_receive_frame(m_decoder, m_frame) >= 0) {
        m_width = m_frame->width;
        m_height = m_frame->height;
        m_format = static_cast<AVPixelFormat>(m_frame->format);
        av_frame_unref(m_frame);
    }
}

bool VideoProbe::Feed(AVPacket* packet)
{
    if (!m_decoder || known())
        return known();
    avcodec_send_packet(m_decoder, packet);
    Take();
    return known();
}

void VideoProbe::Finish()
{
    if (!m_decoder || known())
        return;
    avcodec_send_packet(m_decoder, nullptr);
    Take();
}

} // namespace flv::media
