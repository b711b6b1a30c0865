#include "FlvFileReader.h"

#include "FlvFormat.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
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
    m_canMap = S_ISREG(st.st_mode);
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
    Unmap();
    m_data = nullptr;
    m_dataLength = 0;
    m_readsServed = 0;
}

void FlvFileReader::Unmap()
{
    if (m_mapping)
        munmap(m_mapping, m_mappingLength);
    m_mapping = nullptr;
    m_mappingLength = 0;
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

// Sparse headers (large tags) are cheaper to reach through a mapping, dense
// ones (small tags, many to a page) through one copy into the buffer.
bool FlvFileReader::Fill()
{
    if (m_pos >= m_size)
        return false;
    constexpr std::size_t kSparseGap = 3072;
    bool sparse = m_mapping ? m_readsServed * kSparseGap < m_dataLength
                            : m_data && m_readsServed < m_dataLength / kSparseGap;
    m_readsServed = 0;
    if (sparse && m_canMap && MapWindow())
        return true;
    return FillBuffer();
}

bool FlvFileReader::FillBuffer()
{
    Unmap();
    m_data = m_buffer.get();
    m_dataStart = m_pos;
    m_dataLength = ReadAt(m_buffer.get(), kBufferSize, m_pos);
    return m_dataLength > 0;
}

bool FlvFileReader::MapWindow()
{
    Unmap();
    // Touching a mapped page past the end of a file that shrank since it was
    // opened would kill the process; map only what is there now.
    struct stat st;
    if (fstat(m_fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) < m_size)
        m_size = static_cast<std::uint64_t>(st.st_size);
    if (m_pos >= m_size)
        return false;
    std::uint64_t start = m_pos & ~std::uint64_t{4095};
    std::uint64_t length = m_size - start < kMapWindow ? m_size - start : kMapWindow;
    void* p = mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, m_fd,
                   static_cast<off_t>(start));
    if (p == MAP_FAILED) {
        m_canMap = false;
        return false;
    }
    m_mapping = p;
    m_mappingLength = static_cast<std::size_t>(length);
    m_data = static_cast<const std::uint8_t*>(p);
    m_dataStart = start;
    m_dataLength = m_mappingLength;
    return true;
}

std::size_t FlvFileReader::Read(std::uint8_t* dst, std::size_t n)
{
    if (m_fd < 0 || m_failed)
        return 0;
    // Short reads are tag headers; their spacing decides how to read ahead.
    if (n <= kTagHeaderSize)
        ++m_readsServed;
    std::size_t done = 0;
    while (done < n) {
        if (m_pos >= m_dataStart && m_pos < m_dataStart + m_dataLength) {
            std::size_t at = static_cast<std::size_t>(m_pos - m_dataStart);
            std::size_t count = m_dataLength - at;
            if (count > n - done)
                count = n - done;
            std::memcpy(dst + done, m_data + at, count);
            done += count;
            m_pos += count;
        } else if (!m_mapping && n - done >= kBufferSize) {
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

const std::uint8_t* FlvFileReader::View(std::size_t n)
{
    if (m_pos < m_dataStart || m_pos - m_dataStart > m_dataLength ||
        m_dataStart + m_dataLength - m_pos < n || m_failed)
        return nullptr;
    const std::uint8_t* p = m_data + (m_pos - m_dataStart);
    m_pos += n;
    if (n <= kTagHeaderSize)
        ++m_readsServed;
    return p;
}

void FlvFileReader::Skip(std::uint64_t n)
{
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - m_pos;
    m_pos += n < room ? n : room;
}

} // namespace flv
