// Reads one file for a forward walk that touches only tag headers. Only a
// regular file is read: it is opened without waiting for anyone (a FIFO, a
// device or a folder is refused before any read, with the reason). A file
// larger than a chunk (2 MiB) is mapped whole once and read in place; only
// the chunk being read stays resident (the one left behind is dropped), so
// memory stays bounded however large the file. When a tag header is viewed,
// the lines where the next headers probably are start loading, so the walk
// waits for memory once per few tags instead of once per tag. Smaller files,
// and anything that cannot be mapped, are read through a 64 KiB buffer
// (mapping and unmapping many small files from several threads at once
// costs more than reading them): forward skips inside it cost nothing, a
// skip past it costs one pread.
//
// A file cut, shrunk or failing while it is read ends the walk where its
// data now ends, as a file that ended there would: the mapping is guarded
// (FlvMapping), every copy out of it is vouched for after it is made, and at
// the first sign of a cut the reader leaves the mapping and goes on with
// preads, which see the file as it is.
#pragma once

#include "flv/io/FlvByteSource.h"
#include "flv/io/FlvMapping.h"
#include "flv/io/FlvScanResult.h"

#include <memory>
#include <string>

namespace flv {

class FlvFileReader final : public FlvByteSource
{
public:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    static constexpr std::size_t kMapChunk = 2 * 1024 * 1024;

    // mapFiles false reads regular files through the buffer too (as files
    // that cannot be mapped are read), so both ways can be compared.
    explicit FlvFileReader(bool mapFiles = true) : m_mapFiles(mapFiles) {}
    ~FlvFileReader() override;
    FlvFileReader(const FlvFileReader&) = delete;
    FlvFileReader& operator=(const FlvFileReader&) = delete;

    // Opens path for reading; false when it cannot be opened or is not a
    // regular file, with the reason in refusal() (and errno set).
    bool Open(const std::string& path);
    // Why the last Open failed: CannotOpen or NotRegularFile.
    const ScanResult& refusal() const { return m_refusal; }
    void Close();
    int fd() const { return m_fd; }

    std::size_t Read(std::uint8_t* dst, std::size_t n) override;
    // Views of up to kMaxView bytes; the bytes are copied out of the mapping
    // first, so a cut is seen before they are used.
    const std::uint8_t* View(std::size_t n) override;
    void Skip(std::uint64_t n) override;
    void SeekTo(std::uint64_t offset) override { m_pos = offset; }
    // The size when opened, or where the data was found to end since.
    std::uint64_t Size() const override { return m_size; }
    bool Failed() const override { return m_failed; }
    // Also loads ahead the audio bodies, for a walk that reads them all.
    void PrefetchAudioBodies(bool on) { m_prefetchAudioBodies = on; }
    // Whether the bytes at hand are read in place from a mapping.
    bool mapped() const { return m_mapping.data() != nullptr; }
    int errorNumber() const { return m_errorNumber; }
    // How often the file's size was asked since it was opened (a walk asks
    // once a chunk it enters, and where the bytes after a view are zeros,
    // once a page).
    std::uint64_t sizeQueries() const { return m_sizeQueries; }

    static constexpr std::size_t kMaxView = 16;

private:
    bool Refuse(ScanStatus status, int errorNumber, FileKind kind = FileKind::Other);
    // Reads up to n bytes at offset; the count, 0 at the end or on error.
    std::size_t ReadAt(std::uint8_t* dst, std::size_t n, std::uint64_t offset);
    bool Fill();
    bool FillBuffer();
    bool EnterChunk();
    bool Vouch(std::uint64_t end);
    bool Shrank();
    void LeaveMapping();
    const std::uint8_t* ViewMapped(std::size_t n);
    void LoadAhead(std::uint64_t header, std::uint64_t viewStart);

    bool m_mapFiles = true;
    bool m_prefetchAudioBodies = false;
    int m_fd = -1;
    ScanResult m_refusal;
    std::uint64_t m_size = 0;
    std::uint64_t m_pos = 0;
    bool m_failed = false;
    int m_errorNumber = 0;
    std::uint64_t m_sizeQueries = 0;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    FlvMapping m_mapping;
    // What is readable now: the buffer or one chunk of the mapping.
    const std::uint8_t* m_data = nullptr;
    std::uint64_t m_dataStart = 0; // file offset of m_data[0]
    std::size_t m_dataLength = 0;
    std::uint64_t m_resident = 0; // mapped pages below this were dropped
    // The page in which zeros were last found to be the file's own.
    std::uint64_t m_zerosPage = 0;
    std::uint8_t m_view[kMaxView] = {};
    // Size of the last audio tag: audio tags are small, steady in size and
    // interleaved with the rest, so they tell where the headers after the
    // next one probably are.
    std::uint32_t m_audioStep = 0;
    // Lines below this offset were asked to load; the page at m_touched is
    // the next one to be mapped ahead.
    std::uint64_t m_prefetched = 0;
    std::uint64_t m_touched = 0;
    // Where the tag after the last header seen starts.
    std::uint64_t m_nextHeader = 0;
    // The end of the furthest chunk entered.
    std::uint64_t m_enteredEnd = 0;
};

} // namespace flv
