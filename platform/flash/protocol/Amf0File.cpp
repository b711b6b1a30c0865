// File side of the metadata reader: walks the FLV tag headers to the first
// onMetaData script tag and hands its body to the memory parser.
#include "Amf0.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace flash {
namespace {

constexpr std::uint64_t kSearchLimit = 1 << 20; // bytes of tags searched
constexpr unsigned kScriptTag = 18;

std::uint64_t BigEndian(const unsigned char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// Exactly size bytes at offset, or false.
bool ReadAt(int fd, void* to, std::size_t size, std::uint64_t offset)
{
    auto* bytes = static_cast<char*>(to);
    while (size > 0) {
        const ssize_t n = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

class File
{
public:
    explicit File(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
    }
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    // Only a regular file: a pipe or device would make the reader wait.
    bool IsRegular() const
    {
        struct stat st
        {
        };
        return m_fd >= 0 && ::fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode);
    }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::optional<ScriptData> ReadFlvScriptData(const std::string& path, const Amf0Limits& limits)
{
    File file(path);
    if (!file.IsRegular())
        return std::nullopt;
    unsigned char header[9];
    if (!ReadAt(file.fd(), header, sizeof header, 0))
        return std::nullopt;
    if (header[0] != 'F' || header[1] != 'L' || header[2] != 'V')
        return std::nullopt;
    const std::uint64_t dataOffset = BigEndian(header + 5, 4);
    if (dataOffset < sizeof header)
        return std::nullopt;

    // Each tag: the previous tag's size (4 bytes), then an 11-byte header.
    std::uint64_t offset = dataOffset;
    while (offset - dataOffset < kSearchLimit) {
        unsigned char tag[15];
        if (!ReadAt(file.fd(), tag, sizeof tag, offset))
            return std::nullopt;
        const unsigned type = tag[4] & 0x1F;
        const std::uint64_t size = BigEndian(tag + 5, 3);
        const bool filtered = (tag[4] & 0x20) != 0; // encrypted: not readable here
        if (type == kScriptTag && !filtered) {
            std::string body(static_cast<std::size_t>(size), '\0');
            if (!ReadAt(file.fd(), body.data(), body.size(), offset + sizeof tag))
                return std::nullopt;
            auto script = ReadScriptData(body, limits);
            if (script && script->name == "onMetaData") {
                script->tagOffset = offset + 4;
                script->tagLength = sizeof tag - 4 + size + 4;
                return script;
            }
        }
        offset += sizeof tag + size;
    }
    return std::nullopt;
}

std::optional<Value> ReadFlvMetaData(const std::string& path)
{
    std::optional<ScriptData> script = ReadFlvScriptData(path);
    if (!script)
        return std::nullopt;
    return std::move(script->value);
}

} // namespace flash
