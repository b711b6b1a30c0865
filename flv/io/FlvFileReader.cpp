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

// How far past the next header the walk has memory loaded ahead, and how
// far ahead pages are mapped (the kernel maps 64 KiB around a fault).
constexpr std::uint64_t kLoadAhead = 2048;
constexpr std::uint64_t kTouchAhead = 64 * 1024;
// What stays mapped of a chunk the walk has left: a tag across a chunk's
// edge is looked at on both sides of it (its header and body before the
// edge, its PreviousTagSize after), so the walk steps back over the edge
// once a chunk.
constexpr std::uint64_t kKeepBehind = 128 * 1024;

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
    m_sizeQueries = 0;
    m_audioStep = 0;
    m_prefetched = 0;
    m_touched = 0;
    m_nextHeader = 0;
    m_enteredEnd = 0;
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
    ++m_sizeQueries;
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
// last byte, is a witness that the file still held all of it. Eight bytes
// from the last one on are looked at, in one load: fewer are often all zero
// where the walk views a body's first bytes (an H.264 picture's composition
// time and the high bytes of its first NAL unit's length), and each such
// view on a new page asked the file's size again, once a picture. Zeros
// there are settled by the file's size, asked once a page.
bool FlvFileReader::Vouch(std::uint64_t end)
{
    // Nothing the copy loads may come after the witness.
    std::atomic_thread_fence(std::memory_order_acquire);
    const std::uint8_t* map = m_mapping.data();
    std::uint64_t from = end - 1;
    bool witnessed = false;
    if (from + 8 <= m_size) {
        std::uint64_t word;
        std::memcpy(&word, map + from, sizeof word);
        witnessed = word != 0;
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
// when the file shrank and the mapping was left for preads. Entering a chunk
// for the first time asks the file's size and drops the pages left behind;
// stepping back into one already entered does neither.
bool FlvFileReader::EnterChunk()
{
    const std::uint64_t start = m_pos & ~std::uint64_t{kMapChunk - 1};
    const bool fresh = start >= m_enteredEnd;
    // A cut is seen here at the latest, once a chunk.
    if (fresh && Shrank()) {
        LeaveMapping();
        return false;
    }
    if (m_pos >= m_size)
        return false;
    std::uint64_t length = m_size - start < kMapChunk ? m_size - start : kMapChunk;
    const std::uint8_t* mapping = m_mapping.data();
    if (fresh) {
        // Drop the pages the walk has left, so memory use stays at about a chunk.
        const std::uint64_t keep = start > kKeepBehind ? start - kKeepBehind : 0;
        if (keep > m_resident) {
            madvise(const_cast<std::uint8_t*>(mapping + m_resident),
                    static_cast<std::size_t>(keep - m_resident), MADV_DONTNEED);
            m_resident = keep;
        }
        m_enteredEnd = start + length;
    } else {
        // Back before what was dropped: the pages it maps again go with the
        // next chunk's.
        const std::uint64_t page = m_pos & ~(PageSize() - 1);
        if (page < m_resident)
            m_resident = page;
    }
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
            if (mapped() && !Vouch(m_pos + count))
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
    if (mapped())
        return ViewMapped(n);
    if (m_pos < m_dataStart || m_pos - m_dataStart > m_dataLength ||
        m_dataStart + m_dataLength - m_pos < n)
        return nullptr;
    const std::uint8_t* p = m_data + (m_pos - m_dataStart);
    m_pos += n;
    return p;
}

const std::uint8_t* FlvFileReader::ViewMapped(std::size_t n)
{
    std::uint64_t at = m_pos - m_dataStart;
    // In a mapping the next chunk is at hand without a refill.
    if (m_pos < m_dataStart || at >= m_dataLength) {
        if (!EnterChunk())
            return nullptr;
        at = m_pos - m_dataStart;
    }
    const std::uint64_t left = m_dataLength - at;
    if (n == 0 || n > kMaxView || left < n)
        return nullptr;
    // Copied first, so that the witness read after it vouches for what the
    // walk sees; a whole view's width at once where the chunk holds it.
    const std::uint8_t* p = m_data + at;
    if (left >= kMaxView)
        std::memcpy(m_view, p, kMaxView);
    else
        std::memcpy(m_view, p, n);
    const std::uint64_t start = m_pos;
    const std::uint64_t end = start + n;
    // The usual case of Vouch, here: a witness that is not zero and no fault.
    bool vouched = false;
    if (end + 7 <= m_size) {
        std::atomic_thread_fence(std::memory_order_acquire);
        std::uint64_t word;
        std::memcpy(&word, m_mapping.data() + end - 1, sizeof word);
        vouched = word != 0 && !m_mapping.faulted();
    }
    if (!vouched && !Vouch(end))
        return nullptr; // the walk reads the same bytes from the file
    m_pos = end;
    // The header the chain says comes next, or one where a walk starts (a
    // header alone, or after the PreviousTagSize before it).
    if (m_nextHeader >= start && end >= m_nextHeader && end - m_nextHeader >= kTagHeaderSize)
        LoadAhead(m_nextHeader, start);
    else if (n == kTagHeaderSize || n == kPreviousTagSizeBytes + kTagHeaderSize)
        LoadAhead(end - kTagHeaderSize, start);
    return m_view;
}

// The walk is a chain of loads, each header saying where the next one is,
// so on its own it waits for memory once a tag. The reader follows the
// chain one header ahead of the walk (a view holding the header it expects,
// or a view of a header's size where it expects none, as a walk starting
// again after damage), and has what comes next loading meanwhile: every line
// from the next header on for kLoadAhead bytes, each line once. Where tags
// are small (an hour of 320x240 video with MP3) that is every line of the
// file, read at the memory's pace rather than its latency; after a large
// body it is the few tags that follow it. A line of a page that is not
// mapped yet is not loaded, so the page 64 KiB ahead is touched once: the
// fault that maps it comes early instead of stopping the walk there.
// Prefetches never fault; a touch past the end of a shrunk file faults into
// the mapping's guard, which the next vouch sees.
void FlvFileReader::LoadAhead(std::uint64_t header, std::uint64_t viewStart)
{
    const std::uint8_t* bytes = m_view + (header - viewStart);
    const std::uint64_t step =
        kTagHeaderSize + std::uint64_t{ReadU24(bytes + 1)} + kPreviousTagSizeBytes;
    m_nextHeader = header + step;
    std::uint64_t ahead = kLoadAhead;
    if ((bytes[0] & 0x1F) == kTagAudio)
        m_audioStep = static_cast<std::uint32_t>(step);
    // A copy of the audio track reads every audio body: far enough for the
    // one that probably comes next.
    if (m_prefetchAudioBodies && m_audioStep > ahead)
        ahead = m_audioStep;
    std::uint64_t to = m_nextHeader + ahead < m_size ? m_nextHeader + ahead : m_size;
    std::uint64_t line = m_nextHeader & ~std::uint64_t{63};
    // Lines asked for already; a mark beyond this window is from a guess
    // that was not a header (where a walk starts again after damage).
    if (m_prefetched > line && m_prefetched <= to)
        line = m_prefetched;
    const std::uint8_t* mapping = m_mapping.data();
    for (; line < to; line += 64)
        __builtin_prefetch(mapping + line);
    m_prefetched = line;
    // Relative to the walk, not to the guess, and inside the chunk it reads:
    // only pages it is about to reach are mapped, so what stays resident
    // stays about a chunk (a fault can map a whole large folio of the page
    // cache, up to a chunk's size).
    const std::uint64_t touch = m_pos + kTouchAhead;
    if (touch > m_touched && touch < m_dataStart + m_dataLength) {
        m_touched = touch & ~(kTouchAhead - 1);
        (void)*reinterpret_cast<const volatile std::uint8_t*>(mapping + m_touched);
        m_touched += kTouchAhead;
    }
}

void FlvFileReader::Skip(std::uint64_t n)
{
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max() - m_pos;
    m_pos += n < room ? n : room;
}

} // namespace flv
