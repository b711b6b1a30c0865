#include "MediaOutput.h"

#include "AvError.h"

#include "flv/io/FlvOutputFile.h"
#include "flv/jobs/FlvJobOutput.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace flv::media {

namespace {

constexpr int kIoBufferSize = 1024 * 1024;

} // namespace

MediaOutput::~MediaOutput()
{
    if (!m_context)
        return;
    if (m_context->pb) {
        av_freep(&m_context->pb->buffer);
        avio_context_free(&m_context->pb);
    }
    avformat_free_context(m_context);
}

int MediaOutput::WriteCallback(void* opaque, std::uint8_t* data, int size)
{
    auto* self = static_cast<MediaOutput*>(opaque);
    if (!self->m_file->Write(data, static_cast<std::size_t>(size))) {
        self->m_writeFailed = true;
        return AVERROR(self->m_file->errorNumber() ? self->m_file->errorNumber() : EIO);
    }
    return size;
}

std::int64_t MediaOutput::SeekCallback(void* opaque, std::int64_t offset, int whence)
{
    auto* self = static_cast<MediaOutput*>(opaque);
    int fd = self->m_file->fd();
    if (whence & AVSEEK_SIZE) {
        struct stat st;
        return fstat(fd, &st) == 0 ? st.st_size : AVERROR(errno);
    }
    off_t at = lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

JobResult MediaOutput::Failure(const std::string& what, int error) const
{
    if (m_writeFailed)
        return WriteFailure(m_file->errorNumber());
    return AvFailure(what, error);
}

JobResult MediaOutput::Open(const char* muxer, const std::string& name, FlvOutputFile& file)
{
    m_file = &file;
    int e = avformat_alloc_output_context2(&m_context, nullptr, muxer, name.c_str());
    if (e < 0 || !m_context)
        return AvFailure(std::string("no ") + muxer + " writer", e);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer)
        return AvFailure("out of memory", AVERROR(ENOMEM));
    // Pipes cannot go back: the muxers then write what they can in one pass.
    bool seekable = lseek(file.fd(), 0, SEEK_CUR) >= 0;
    m_context->pb = avio_alloc_context(buffer, kIoBufferSize, 1, this, nullptr, WriteCallback,
                                       seekable ? SeekCallback : nullptr);
    if (!m_context->pb) {
        av_free(buffer);
        return AvFailure("out of memory", AVERROR(ENOMEM));
    }
    m_context->pb->seekable = seekable ? AVIO_SEEKABLE_NORMAL : 0;
    m_context->flags |= AVFMT_FLAG_CUSTOM_IO;
    // Muxers mark a flush point after each packet; unasked, the buffer
    // would go out at each one, a write a packet.
    m_context->flush_packets = 0;
    return {};
}

AVStream* MediaOutput::AddStream(const AVCodecParameters* parameters)
{
    AVStream* stream = avformat_new_stream(m_context, nullptr);
    if (!stream || avcodec_parameters_copy(stream->codecpar, parameters) < 0)
        return nullptr;
    stream->codecpar->codec_tag = 0; // the container's own tag for the codec
    stream->time_base = AVRational{1, 1000};
    return stream;
}

JobResult MediaOutput::WriteHeader()
{
    AVDictionary* options = nullptr;
    // Matroska's optional CRC-32 elements would cost a quarter of a copy's
    // time (libavutil's CRC runs a byte at a time) and no player checks them.
    if (std::strcmp(m_context->oformat->name, "matroska") == 0)
        av_dict_set(&options, "write_crc32", "0", 0);
    int e = avformat_write_header(m_context, &options);
    av_dict_free(&options);
    if (e < 0)
        return Failure("the container refused the streams", e);
    return {};
}

JobResult MediaOutput::Write(AVPacket* pkt, AVRational from)
{
    av_packet_rescale_ts(pkt, from, m_context->streams[pkt->stream_index]->time_base);
    int e = av_write_frame(m_context, pkt);
    if (e < 0)
        return Failure("writing a packet failed", e);
    return {};
}

JobResult MediaOutput::Finish()
{
    int e = av_write_trailer(m_context);
    if (e < 0)
        return Failure("finishing the container failed", e);
    avio_flush(m_context->pb);
    if (m_writeFailed || m_context->pb->error < 0)
        return Failure("writing failed", m_context->pb->error);
    return {};
}

} // namespace flv::media
