// Where extracted audio goes. A regular file (new or existing) is written as
// a temporary file beside it and renamed over it only once complete, so a
// failed copy leaves no partial file and an existing one as it was. Anything
// else (a pipe, a terminal, a device) is written directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace flv {

class FlvOutputFile
{
public:
    FlvOutputFile() = default;
    ~FlvOutputFile();
    FlvOutputFile(const FlvOutputFile&) = delete;
    FlvOutputFile& operator=(const FlvOutputFile&) = delete;

    bool Open(const std::string& path);
    // Writes to fd, which stays open and owned by the caller.
    void Attach(int fd);

    // Every byte or false (a short write, a full disk).
    bool Write(const std::uint8_t* data, std::size_t n);
    // Closes and puts the file in place; false when either fails.
    bool Commit();
    // Drops what was written to a temporary file.
    void Abort();

    int errorNumber() const { return m_errorNumber; }
    // The descriptor written to, for writers that go back to fill in sizes
    // (container muxers seek it); -1 when closed.
    int fd() const { return m_fd; }
    // The temporary file being written, empty when writing directly.
    const std::string& temporaryPath() const { return m_tempPath; }

private:
    bool Fail();

    int m_fd = -1;
    bool m_owned = false;
    std::string m_tempPath;
    std::string m_finalPath;
    int m_errorNumber = 0;
};

} // namespace flv
