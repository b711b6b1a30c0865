#include "FlvFileReader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace flv {

FlvFileReader::~FlvFileReader()
{
    Close();
}

bool FlvFileReader::Open(const std::string& path)
{
    Close();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = e;
        return false;
    }
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_pos = 0;
    m_failed = false;
    m_bufferLength = 0;
    if (!m_buffer)
        m_buffer = std::make_unique<std::uint8_t[]>(kBufferSize);
    // The walk goes forward only: let the kernel read ahead.
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

void FlvFileReader::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_bufferLength = 0;
}

std::size_t FlvFileReader::ReadAt(std::uint8_t* dst, std::size_t n, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < n && offset + done < m_size) {
        ssize_t r = pread(m_fd, dst + done, n - done, static_cast<off_t>(offset + done));
        if (r > 0) {
            done += static_cast<std::size_t>(r);
        } else if (r == 0) {
            break;
        } else if (errno != EINTR) {
            m_failed = true;
            m_errorNumber = errno;
            break;
        }
    }
    return done;
}

bool FlvFileReader::Fill()
{
    m_bufferStart = m_pos;
    m_bufferLength = ReadAt(m_buffer.get(), kBufferSize, m_pos);
    return m_bufferLength > 0;
}

std::size_t FlvFileReader::Read(std::uint8_t* dst, std::size_t n)
{
    if (m_fd < 0 || m_failed)
        return 0;
    std::size_t done = 0;
    while (done < n) {
        if (m_pos >= m_bufferStart && m_pos < m_bufferStart + m_bufferLength) {
            std::size_t at = static_cast<std::size_t>(m_pos - m_bufferStart);
            std::size_t count = m_bufferLength - at;
            if (count > n - done)
                count = n - done;
            std::memcpy(dst + done, m_buffer.get() + at, count);
            done += count;
            m_pos += count;
        } else if (n - done >= kBufferSize) {
            std::size_t count = ReadAt(dst + done, n - done, m_pos);
            done += count;
            m_pos += count;
            break;
        } else if (!Fill()) {
            break;
        }
    }
    return done;
}

void FlvFileReader::Skip(std::uint64_t n)
{
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - m_pos;
    m_pos += n < room ? n : room;
}

} // namespace flv
