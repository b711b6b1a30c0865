// A file as the engine sees it with one stretch of its bytes left out, for a
// file that would stall the engine as it is: the metadata reader of the
// engine's demuxer takes time that grows with the square of the entries (200
// 000 took 49 s before the first picture), so a script tag with that many is
// taken out of the engine's view of the file; the movie still gets the tag's
// values from our own reader. The view is served through libmpv's stream
// callbacks under a protocol of our own, each read a pread of the file.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <mutex>
#include <string>

struct mpv_handle;
struct mpv_stream_cb_info;

namespace flash {

// Bytes of a file: where they start and how many.
struct FileStretch
{
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
};

// Where each position of the view lies in the file.
class TrimmedView
{
public:
    // The cut is clamped to the file.
    TrimmedView(std::uint64_t fileSize, FileStretch cut);
    std::uint64_t size() const { return m_fileSize - m_cut.length; }
    // The file offset of view position at; run is how many bytes from there
    // are the file's in a row (0 at or past the end).
    std::uint64_t FileOffset(std::uint64_t at, std::uint64_t& run) const;

private:
    std::uint64_t m_fileSize;
    FileStretch m_cut;
};

// The protocol on one engine: Offer names the view of a file for a load.
class TrimmedFileStreams
{
public:
    static constexpr const char* kProtocol = "uzeraz-trimmed";

    // Once, after the engine is initialised.
    bool Register(mpv_handle* mpv);
    // The address to load for path without cut; only the last one offered
    // opens (an older address fails as a missing file would).
    std::string Offer(const QByteArray& path, FileStretch cut);

private:
    static int Open(void* self, char* uri, mpv_stream_cb_info* info);

    std::mutex m_mutex; // Open runs on the engine's threads
    std::uint64_t m_serial = 0;
    QByteArray m_path;
    FileStretch m_cut;
};

} // namespace flash
