#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvTagLayout.h"

#include <atomic>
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

std::uint64_t PageSize()
{
    static const std::uint64_t size = [] {
        long page = sysconf(_SC_PAGESIZE);
        return page > 0 ? static_cast<std::uint64_t>(page) : 4096;
    }();
    return size;
}

FileKind KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return FileKind::Directory;
    if (S_ISFIFO(mode))
        return FileKind::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

} // namespace

FlvFileReader::~FlvFileReader()
{
    Close();
}

bool FlvFileReader::Refuse(ScanStatus status, int errorNumber, FileKind kind)
{
    m_refusal.status = status;
    m_refusal.errorNumber = status == ScanStatus::CannotOpen ? errorNumber : 0;
    m_refusal.kind = kind;
    errno = errorNumber;
    return false;
}

bool FlvFileReader::Open(const std::string& path)
{
    Close();
    m_refusal = ScanResult();
    // What is not a regular file is not even opened: opening a device can
    // do things, and opening a FIFO waits for a writer.
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Refuse(ScanStatus::NotRegularFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL,
                      KindOf(st.st_mode));
    // Non-blocking, in case it became one since.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Refuse(ScanStatus::CannotOpen, errno);
    if (fstat(fd, &st) != 0) {
        int e = errno;
        ::close(fd);
        return Refuse(ScanStatus::CannotOpen, e);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return Refuse(ScanStatus::NotRegularFile, S_ISDIR(st.st_mode) ? EISDIR : EINVAL,
                      KindOf(st.st_mode));
    }
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(st.st_size);
    m_pos = 0;
    m_failed = false;
    m_errorNumber = 0;
    m_audioStep = 0;
    // Up to a chunk, a few preads cost less than a mapping's faults; and in a
    // process scanning many files on several threads, every mmap and munmap
    // stops the others (2000 files of 1.5 MB on 15 threads: 5x slower mapped).
    if (S_ISREG(st.st_mode) && m_size <= kMapChunk)
        return true;
    // The walk goes forward only: let the kernel read ahead.
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (m_mapFiles && m_size > 0 && m_mapping.Map(fd, m_size)) {
        m_resident = 0;
        m_zerosPage = std::numeric_limits<std::uint64_t>::max();
    }
    return true;
}

void FlvFileReader::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_mapping.Unmap();
    m_data = nullptr;
    m_dataStart = 0;
    m_dataLength = 0;
}

// From here on the file is read with preads, which see it as it is now.
void FlvFileReader::LeaveMapping()
{
    m_mapping.Unmap();
    m_data = nullptr;
    m_dataStart = 0;
    m_dataLength = 0;
    Shrank();
}

// Whether the file is now shorter than the walk took it to be; if so, the
// walk takes its new end.
bool FlvFileReader::Shrank()
{
    struct stat st;
    if (fstat(m_fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) >= m_size)
        return false;
    m_size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

// Whether the bytes up to end, just copied from the mapping, are the file's.
// A page that was cut away faults, and the handler leaves zeros and a mark.
// A page that the file now ends inside does not fault: past the end it reads
// as zeros. So a byte that is not zero, read after the copy at or past its
// last byte, is a witness that the file still held all of it. Width bytes
// are looked at from the last one on: 2 for a tag header (the body's first
// byte is never 0 in FLV), 8 for a body (the PreviousTagSize after it).
// Zeros there are settled by the file's size, asked once a page.
bool FlvFileReader::Vouch(std::uint64_t end, std::size_t width)
{
    // Nothing the copy loads may come after the witness.
    std::atomic_thread_fence(std::memory_order_acquire);
    const std::uint8_t* map = m_mapping.data();
    std::uint64_t from = end - 1;
    bool witnessed = false;
    if (from + width <= m_size) {
        if (width == 2) {
            std::uint16_t word;
            std::memcpy(&word, map + from, sizeof word);
            witnessed = word != 0;
        } else {
            std::uint64_t word;
            std::memcpy(&word, map + from, sizeof word);
            witnessed = word != 0;
        }
    } else {
        for (std::uint64_t k = from; k < m_size && !witnessed; ++k)
            witnessed = map[k] != 0;
    }
    bool faulted = m_mapping.faulted();
    if (witnessed && !faulted)
        return true;
    if (!faulted) {
        std::uint64_t page = from & ~(PageSize() - 1);
        if (page == m_zerosPage)
            return true;
        if (!Shrank()) {
            m_zerosPage = page;
            return true;
        }
    }
    LeaveMapping();
    return false;
}

std::size_t FlvFileReader::ReadAt(std::uint8_t* dst, std::size_t n, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < n && offset + done < m_size) {
        std::uint64_t left = m_size - offset - done;
        std::size_t want = n - done < left ? n - done : static_cast<std::size_t>(left);
        ssize_t r = pread(m_fd, dst + done, want, static_cast<off_t>(offset + done));
        if (r > 0) {
            done += static_cast<std::size_t>(r);
        } else if (r == 0) {
            // The file ends here now: it was cut since it was opened.
            m_size = offset + done;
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
    if (mapped() && EnterChunk())
        return true;
    // Not mapped, or the mapping was just left.
    return !mapped() && FillBuffer();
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

// Makes the chunk holding m_pos the one read from; false at the end, or
// when the file shrank and the mapping was left for preads.
bool FlvFileReader::EnterChunk()
{
    // A cut is seen here at the latest, once a chunk.
    if (Shrank()) {
        LeaveMapping();
        return false;
    }
    if (m_pos >= m_size)
        return false;
    std::uint64_t start = m_pos & ~std::uint64_t{kMapChunk - 1};
    std::uint64_t length = m_size - start < kMapChunk ? m_size - start : kMapChunk;
    const std::uint8_t* mapping = m_mapping.data();
    // Drop the pages the walk has left, so memory use stays at about a chunk.
    if (start > m_resident)
        madvise(const_cast<std::uint8_t*>(mapping + m_resident),
                static_cast<std::size_t>(start - m_resident), MADV_DONTNEED);
    m_resident = start;
    m_data = mapping + start;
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
            // Left the mapping: the same bytes again, from the file itself.
            if (mapped() && !Vouch(m_pos + count, 8))
                continue;
            done += count;
            m_pos += count;
        } else if (!mapped() && n - done >= kBufferSize) {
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
    // In a mapping the next chunk is at hand without a refill.
    if (!inData && mapped() && !EnterChunk())
        return nullptr;
    if (m_pos < m_dataStart || m_pos - m_dataStart > m_dataLength ||
        m_dataStart + m_dataLength - m_pos < n)
        return nullptr;
    const std::uint8_t* p = m_data + (m_pos - m_dataStart);
    if (!mapped()) {
        m_pos += n;
        return p;
    }
    if (n == 0 || n > kMaxView)
        return nullptr;
    // Copied first, so that the check below vouches for what the walk sees.
    if (n == kTagHeaderSize)
        std::memcpy(m_view, p, kTagHeaderSize);
    else
        std::memcpy(m_view, p, n);
    if (!Vouch(m_pos + n, 2))
        return nullptr; // the walk reads the same bytes from the file
    m_pos += n;
    if (n == kTagHeaderSize)
        PrefetchAfter(m_view);
    return m_view;
}

// The next header is where this one says; the ones after it are guessed from
// the last audio tag's size. A guess that misses costs a little bandwidth;
// prefetches never fault, so they are safe past the end of a shrunk file.
void FlvFileReader::PrefetchAfter(const std::uint8_t* header)
{
    const std::uint8_t* mapping = m_mapping.data();
    std::uint64_t step =
        kTagHeaderSize + std::uint64_t{ReadU24(header + 1)} + kPreviousTagSizeBytes;
    std::uint64_t at = m_pos - kTagHeaderSize + step;
    if ((header[0] & 0x1F) == kTagAudio)
        m_audioStep = static_cast<std::uint32_t>(step);
    for (int i = 0; i < kPrefetchDepth && at + kTagHeaderSize <= m_size; ++i) {
        __builtin_prefetch(mapping + at);
        __builtin_prefetch(mapping + at + kTagHeaderSize); // the header's end, and the witness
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
            __builtin_prefetch(mapping + line);
    }
}

void FlvFileReader::Skip(std::uint64_t n)
{
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - m_pos;
    m_pos += n < room ? n : room;
}

} // namespace flv
