#include "Mp3Framer.h"

namespace flv::media {

Mp3Framer::Mp3Framer()
{
    m_parser = av_parser_init(AV_CODEC_ID_MP3);
    m_context = avcodec_alloc_context3(nullptr);
    if (m_context)
        m_context->codec_id = AV_CODEC_ID_MP3;
}

Mp3Framer::~Mp3Framer()
{
    if (m_parser)
        av_parser_close(m_parser);
    avcodec_free_context(&m_context);
}

JobResult Mp3Framer::Parse(const std::uint8_t* data, std::size_t size, std::int64_t tagMs,
                           const FrameSink& sink)
{
    // The tag's time rides on the parser's pts: it comes out with the first
    // frame that begins in the tag.
    std::int64_t pts = tagMs >= 0 ? tagMs : AV_NOPTS_VALUE;
    bool flushing = size == 0;
    do {
        std::uint8_t* out = nullptr;
        int outSize = 0;
        int used = av_parser_parse2(m_parser, m_context, &out, &outSize, data,
                                    static_cast<int>(size), pts, pts, 0);
        if (used < 0)
            return JobFailure(JobStatus::BadStream, "the MP3 data cannot be read");
        data += used;
        size -= static_cast<std::size_t>(used);
        pts = AV_NOPTS_VALUE;
        if (outSize > 0) {
            Mp3Frame frame;
            frame.data = out;
            frame.size = outSize;
            frame.samples = m_parser->duration > 0 ? m_parser->duration : m_context->frame_size;
            frame.sampleRate = m_context->sample_rate;
            frame.channels = m_context->ch_layout.nb_channels;
            frame.tagMs = m_parser->pts != AV_NOPTS_VALUE ? m_parser->pts : -1;
            JobResult r = sink(frame);
            if (!r.ok())
                return r;
        } else if (flushing) {
            break;
        }
    } while (size > 0 || flushing);
    return {};
}

JobResult Mp3Framer::Feed(const std::uint8_t* data, std::size_t size, std::int64_t tagMs,
                          const FrameSink& sink)
{
    if (size == 0)
        return {};
    return Parse(data, size, tagMs, sink);
}

JobResult Mp3Framer::Flush(const FrameSink& sink)
{
    return Parse(nullptr, 0, -1, sink);
}

} // namespace flv::media
