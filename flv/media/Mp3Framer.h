// FLV's MP3 tags hold MP3 data in any pieces; containers want one frame a
// packet. libavcodec's MP3 parser cuts the data at frame boundaries and
// tells each frame's rate, channels and length.
#pragma once

#include "flv/jobs/FlvJob.h"

#include <cstdint>
#include <functional>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace flv::media {

struct Mp3Frame
{
    const std::uint8_t* data = nullptr;
    int size = 0;
    int samples = 0;
    int sampleRate = 0;
    int channels = 0;
    std::int64_t tagMs = -1; // the tag it begins in, when it begins one
};

class Mp3Framer
{
public:
    using FrameSink = std::function<JobResult(const Mp3Frame&)>;

    Mp3Framer();
    ~Mp3Framer();
    Mp3Framer(const Mp3Framer&) = delete;
    Mp3Framer& operator=(const Mp3Framer&) = delete;

    bool ok() const { return m_parser && m_context; }
    // One tag's payload; complete frames go to sink.
    JobResult Feed(const std::uint8_t* data, std::size_t size, std::int64_t tagMs,
                   const FrameSink& sink);
    // The frame still held at the end of the data.
    JobResult Flush(const FrameSink& sink);

private:
    JobResult Parse(const std::uint8_t* data, std::size_t size, std::int64_t tagMs,
                    const FrameSink& sink);

    AVCodecParserContext* m_parser = nullptr;
    AVCodecContext* m_context = nullptr;
};

} // namespace flv::media
