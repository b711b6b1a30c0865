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

namespace {

// How many headers ahead are asked for; more stops paying off on dense files.
constexpr int kPrefetchDepth = 5;

} // namespace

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
    m_audioStep = 0;
    // Up to a chunk, a few preads cost less than a mapping's faults; and in a
    // process scanning many files on several threads, every mmap and munmap
    // stops the others (2000 files of 1.5 MB on 15 threads: 5x slower mapped).
    if (S_ISREG(st.st_mode) && m_size <= kMapChunk)
        return true;
    // The walk goes forward only: let the kernel read ahead.
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (m_mapFiles && S_ISREG(st.st_mode) && m_size > 0 &&
        m_size <= std::numeric_limits<std::size_t>::max()) {
        void* p = mmap(nullptr, static_cast<std::size_t>(m_size), PROT_READ, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            m_mapping = static_cast<const std::uint8_t*>(p);
            m_mappingLength = m_size;
            m_resident = 0;
        }
    }
    return true;
}

void FlvFileReader::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    Unmap();
    m_data = nullptr;
    m_dataStart = 0;
    m_dataLength = 0;
}

void FlvFileReader::Unmap()
{
    if (m_mapping)
        munmap(const_cast<std::uint8_t*>(m_mapping), static_cast<std::size_t>(m_mappingLength));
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

bool FlvFileReader::Fill()
{
    if (m_pos >= m_size)
        return false;
    return m_mapping ? EnterChunk() : FillBuffer();
}

bool FlvFileReader::FillBuffer()
{
    if (!m_buffer)
        m_buffer = std::make_unique<std::uint8_t[]>(kBufferSize);
    m_data = m_buffer.get();
    m_dataStart = m_pos;
    m_dataLength = ReadAt(m_buffer.get(), kBufferSize, m_pos);
    return m_dataLength > 0;
}

// Makes the chunk holding m_pos the one read from.
bool FlvFileReader::EnterChunk()
{
    // Touching a mapped page past the end of a file that shrank since it was
    // opened would kill the process; read only what is there now.
    struct stat st;
    if (fstat(m_fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) < m_size)
        m_size = static_cast<std::uint64_t>(st.st_size);
    if (m_pos >= m_size)
        return false;
    std::uint64_t start = m_pos & ~std::uint64_t{kMapChunk - 1};
    std::uint64_t length = m_size - start < kMapChunk ? m_size - start : kMapChunk;
    // Drop the pages the walk has left, so memory use stays at about a chunk.
    if (start > m_resident)
        madvise(const_cast<std::uint8_t*>(m_mapping + m_resident),
                static_cast<std::size_t>(start - m_resident), MADV_DONTNEED);
    m_resident = start;
    m_data = m_mapping + start;
    m_dataStart = start;
    m_dataLength = static_cast<std::size_t>(length);
    return true;
}

std::size_t FlvFileReader::Read(std::uint8_t* dst, std::size_t n)
{
    if (m_fd < 0 || m_failed)
        return 0;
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
    if (m_failed)
        return nullptr;
    bool inData = m_pos >= m_dataStart && m_pos - m_dataStart < m_dataLength;
    // In a mapping the next chunk is at hand without a copy.
    if (!inData && m_mapping && !EnterChunk())
        return nullptr;
    if (m_pos < m_dataStart || m_pos - m_dataStart > m_dataLength ||
        m_dataStart + m_dataLength - m_pos < n)
        return nullptr;
    const std::uint8_t* p = m_data + (m_pos - m_dataStart);
    m_pos += n;
    if (m_mapping && n == kTagHeaderSize)
        PrefetchAfter(p);
    return p;
}

// The next header is where this one says; the ones after it are guessed from
// the last audio tag's size. A guess that misses costs a little bandwidth;
// prefetches never fault, so they are safe past the end of a shrunk file.
void FlvFileReader::PrefetchAfter(const std::uint8_t* header)
{
    std::uint64_t step =
        kTagHeaderSize + std::uint64_t{ReadU24(header + 1)} + kPreviousTagSizeBytes;
    std::uint64_t at = m_pos - kTagHeaderSize + step;
    if ((header[0] & 0x1F) == kTagAudio)
        m_audioStep = static_cast<std::uint32_t>(step);
    for (int i = 0; i < kPrefetchDepth && at + kTagHeaderSize <= m_size; ++i) {
        __builtin_prefetch(m_mapping + at);
        __builtin_prefetch(m_mapping + at + kTagHeaderSize - 1);
        if (m_audioStep == 0)
            break;
        at += m_audioStep;
    }
    // A copy of the audio track reads every audio body: have the one that
    // probably comes next loading too (a guess that misses loads a few lines
    // of some other tag's body).
    if (m_prefetchAudioBodies && m_audioStep > 0) {
        std::uint64_t next = m_pos - kTagHeaderSize + step;
        std::uint64_t end = next + m_audioStep < m_size ? next + m_audioStep : m_size;
        for (std::uint64_t line = next + 64; line < end; line += 64)
            __builtin_prefetch(m_mapping + line);
    }
}

void FlvFileReader::Skip(std::uint64_t n)
{
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - m_pos;
    m_pos += n < room ? n : room;
}

} // namespace flv
