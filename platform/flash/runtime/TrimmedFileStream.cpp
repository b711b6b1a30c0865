#include "TrimmedFileStream.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace flash {

namespace {

// One open view: the engine may open the same address more than once.
struct OpenView
{
    int fd = -1;
    TrimmedView view;
    std::uint64_t position = 0;
};

std::int64_t Read(void* cookie, char* buf, std::uint64_t nbytes)
{
    auto* open = static_cast<OpenView*>(cookie);
    std::uint64_t run = 0;
    const std::uint64_t from = open->view.FileOffset(open->position, run);
    if (run == 0)
        return 0;
    const std::size_t want = static_cast<std::size_t>(nbytes < run ? nbytes : run);
    for (;;) {
        const ssize_t got = ::pread(open->fd, buf, want, static_cast<off_t>(from));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        open->position += static_cast<std::uint64_t>(got);
        return got;
    }
}

std::int64_t Seek(void* cookie, std::int64_t offset)
{
    auto* open = static_cast<OpenView*>(cookie);
    if (offset < 0)
        return MPV_ERROR_GENERIC;
    open->position = static_cast<std::uint64_t>(offset);
    return offset;
}

std::int64_t Size(void* cookie)
{
    return static_cast<std::int64_t>(static_cast<OpenView*>(cookie)->view.size());
}

void Close(void* cookie)
{
    auto* open = static_cast<OpenView*>(cookie);
    ::close(open->fd);
    delete open;
}

} // namespace

TrimmedView::TrimmedView(std::uint64_t fileSize, FileStretch cut) : m_fileSize(fileSize), m_cut(cut)
{
    if (m_cut.offset > fileSize)
        m_cut.offset = fileSize;
    if (m_cut.length > fileSize - m_cut.offset)
        m_cut.length = fileSize - m_cut.offset;
}

std::uint64_t TrimmedView::FileOffset(std::uint64_t at, std::uint64_t& run) const
{
    if (at >= size()) {
        run = 0;
        return m_fileSize;
    }
    if (at < m_cut.offset) {
        run = m_cut.offset - at;
        return at;
    }
    const std::uint64_t file = at + m_cut.length;
    run = m_fileSize - file;
    return file;
}

bool TrimmedFileStreams::Register(mpv_handle* mpv)
{
    return mpv_stream_cb_add_ro(mpv, kProtocol, this, &TrimmedFileStreams::Open) >= 0;
}

std::string TrimmedFileStreams::Offer(const QByteArray& path, FileStretch cut)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_path = path;
    m_cut = cut;
    return std::string(kProtocol) + "://" + std::to_string(++m_serial);
}

int TrimmedFileStreams::Open(void* self, char* uri, mpv_stream_cb_info* info)
{
    auto* streams = static_cast<TrimmedFileStreams*>(self);
    const std::string_view address(uri);
    const std::string_view prefix = "://";
    const std::size_t at = address.find(prefix);
    std::uint64_t serial = 0;
    if (at == std::string_view::npos)
        return MPV_ERROR_LOADING_FAILED;
    const char* first = address.data() + at + prefix.size();
    const char* last = address.data() + address.size();
    const auto parsed = std::from_chars(first, last, serial);
    if (parsed.ec != std::errc() || parsed.ptr != last)
        return MPV_ERROR_LOADING_FAILED;
    QByteArray path;
    FileStretch cut;
    {
        std::lock_guard<std::mutex> lock(streams->m_mutex);
        if (serial != streams->m_serial)
            return MPV_ERROR_LOADING_FAILED;
        path = streams->m_path;
        cut = streams->m_cut;
    }
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return MPV_ERROR_LOADING_FAILED;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return MPV_ERROR_LOADING_FAILED;
    }
    auto* open = new OpenView{fd, TrimmedView(static_cast<std::uint64_t>(st.st_size), cut), 0};
    info->cookie = open;
    info->read_fn = &Read;
    info->seek_fn = &Seek;
    info->size_fn = &Size;
    info->close_fn = &Close;
    return 0;
}

} // namespace flash
