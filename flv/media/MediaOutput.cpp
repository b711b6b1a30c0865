#include "MediaOutput.h"

#include "AvError.h"

#include "flv/io/FlvOutputFile.h"
#include "flv/jobs/FlvJobOutput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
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

void MediaOutput::AddChapters(const std::vector<CuePoint>& given, std::int64_t endMs)
{
    // MP4's chapters are a text track, which starts at 0: its first chapter
    // would be stretched back to 0, so an untitled one stands before it.
    std::vector<CuePoint> points = given;
    if (!points.empty() && points.front().time > 0 &&
        std::string(m_context->oformat->name) == "mp4")
        points.insert(points.begin(), CuePoint{});
    for (std::size_t k = 0; k < points.size(); ++k) {
        const std::int64_t start = std::llround(points[k].time * 1000);
        const std::int64_t end =
            k + 1 < points.size() ? std::llround(points[k + 1].time * 1000) : endMs;
        // The muxers take a chapter as libavformat's demuxers make them:
        // allocated here, freed with the context.
        AVChapter* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        if (!chapter)
            return;
        chapter->id = static_cast<std::int64_t>(k + 1);
        chapter->time_base = AVRational{1, 1000};
        chapter->start = start;
        chapter->end = std::max(start, end);
        av_dict_set(&chapter->metadata, "title", points[k].name.c_str(), 0);
        const unsigned n = m_context->nb_chapters;
        auto grown = static_cast<AVChapter**>(
            av_realloc_array(m_context->chapters, n + 1, sizeof(AVChapter*)));
        if (!grown) {
            av_dict_free(&chapter->metadata);
            av_free(chapter);
            return;
        }
        grown[n] = chapter;
        m_context->chapters = grown;
        m_context->nb_chapters = n + 1;
    }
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
    return ReadBack();
}

namespace {

struct WrittenFile
{
    int fd = -1;
    std::int64_t at = 0;
};

int ReadWritten(void* opaque, std::uint8_t* data, int size)
{
    auto* file = static_cast<WrittenFile*>(opaque);
    ssize_t n;
    do
        n = pread(file->fd, data, static_cast<std::size_t>(size), static_cast<off_t>(file->at));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return AVERROR(errno);
    if (n == 0)
        return AVERROR_EOF;
    file->at += n;
    return static_cast<int>(n);
}

std::int64_t SeekWritten(void* opaque, std::int64_t offset, int whence)
{
    auto* file = static_cast<WrittenFile*>(opaque);
    struct stat st;
    if (fstat(file->fd, &st) != 0)
        return AVERROR(errno);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE)
        return st.st_size;
    const std::int64_t base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? st.st_size : 0;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return AVERROR(EINVAL);
    file->at = base + offset;
    return file->at;
}

} // namespace

// The copy is done only when what was written reads back: the container
// opens and holds the streams that were written, of their codecs (a muxer
// can end without error and leave a file no player opens, an MP4 without
// its moov). A pipe cannot be read back; what went into it stands.
JobResult MediaOutput::ReadBack() const
{
    if (!(m_context->pb->seekable & AVIO_SEEKABLE_NORMAL))
        return {};
    // The output is open for writing only: the same file again, for reading.
    const std::string self = "/proc/self/fd/" + std::to_string(m_file->fd());
    WrittenFile file{::open(self.c_str(), O_RDONLY | O_CLOEXEC), 0};
    if (file.fd < 0)
        return AvFailure("the copy cannot be read back", AVERROR(errno));
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{file.fd};
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer)
        return AvFailure("out of memory", AVERROR(ENOMEM));
    AVIOContext* io =
        avio_alloc_context(buffer, kIoBufferSize, 0, &file, ReadWritten, nullptr, SeekWritten);
    if (!io) {
        av_free(buffer);
        return AvFailure("out of memory", AVERROR(ENOMEM));
    }
    AVFormatContext* in = avformat_alloc_context();
    int e = AVERROR(ENOMEM);
    if (in) {
        in->pb = io;
        in->flags |= AVFMT_FLAG_CUSTOM_IO;
        e = avformat_open_input(&in, nullptr, nullptr, nullptr); // frees in on failure
    }
    bool same = false;
    if (e >= 0) {
        // MP4's chapters are a text track after the streams written, which
        // reads back as one more stream.
        same = in->nb_streams == m_context->nb_streams ||
               (m_context->nb_chapters > 0 && in->nb_streams == m_context->nb_streams + 1);
        for (unsigned k = 0; same && k < m_context->nb_streams; ++k)
            same = in->streams[k]->codecpar->codec_id == m_context->streams[k]->codecpar->codec_id;
        avformat_close_input(&in);
    }
    av_freep(&io->buffer);
    avio_context_free(&io);
    if (e < 0)
        return AvFailure("the copy does not read back", e);
    if (!same)
        return AvFailure("the copy does not read back with its streams", AVERROR_INVALIDDATA);
    return {};
}

} // namespace flv::media
