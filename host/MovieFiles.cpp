#include "host/MovieFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        Close();
        m_fd = other.Release();
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    Close();
}

int UniqueFd::Release()
{
    int fd = m_fd;
    m_fd = -1;
    return fd;
}

int UniqueFd::Close()
{
    if (m_fd < 0)
        return 0;
    int result = ::close(Release());
    return result == 0 ? 0 : errno;
}

std::string TempDirectory()
{
    const char* env = std::getenv("TMPDIR");
    std::string dir = (env && *env) ? env : "/tmp";
    if (dir.back() != '/')
        dir += '/';
    if (dir.size() >= PATH_MAX)
        return {};
    return dir;
}

std::string CombinePath(std::string_view name, std::string_view directory)
{
    std::string path;
    if (!name.empty() && name.front() == '/') {
        path = name;
    } else {
        path = directory;
        if (!path.empty() && path.back() != '/' && !name.empty())
            path += '/';
        path += name;
    }
    // PATH_MAX counts the terminator.
    if (path.size() >= PATH_MAX)
        return {};
    return path;
}

std::uint32_t TickCount()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

int NameRandom::Next()
{
    // The classic C runtime generator: 15 bits from the high half of a
    // linear congruential state.
    m_state = m_state * 214013u + 2531011u;
    return static_cast<int>((m_state >> 16) & 0x7FFF);
}

std::string TempFileNameFor(std::string_view prefix, int count, int number,
                            std::string_view extension)
{
    std::string name(prefix);
    for (int i = 0; i < count; ++i) {
        int digit = number % 36;
        name += static_cast<char>(digit < 26 ? 'a' + digit : '0' + (digit - 26));
        number /= 36;
    }
    name += '.';
    name += extension;
    return name;
}

bool MakeTempFileName(std::string_view directory, std::string_view prefix,
                      std::string_view extension, std::string& outPath, UniqueFd& outFile,
                      TempFileError* error)
{
    return MakeTempFileName(directory, prefix, extension, outPath, outFile, TickCount(), error);
}

bool MakeTempFileName(std::string_view directory, std::string_view prefix,
                      std::string_view extension, std::string& outPath, UniqueFd& outFile,
                      std::uint32_t seed, TempFileError* error)
{
    TempFileError failure;
    auto fail = [&](bool clearPath) {
        if (clearPath)
            outPath.clear();
        if (error)
            *error = failure;
        return false;
    };

    std::string dir(directory);
    if (dir.empty()) {
        dir = TempDirectory();
        if (dir.empty()) {
            failure.code = ENAMETOOLONG;
            return fail(false);
        }
    }
    std::string head(prefix);
    if (!head.empty())
        head += '_';
    int count = 8 - static_cast<int>(head.size());
    if (count < 1) {
        failure.code = EINVAL;
        return fail(false);
    }

    NameRandom random(seed);
    for (int attempt = 0; attempt < 32767; ++attempt) {
        std::string path = CombinePath(TempFileNameFor(head, count, random.Next(), extension), dir);
        if (path.empty()) {
            // Every candidate has the same length: none will fit.
            failure.code = ENAMETOOLONG;
            return fail(true);
        }
        int fd;
        do {
            fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0) {
            outFile = UniqueFd(fd);
            outPath = std::move(path);
            return true;
        }
        failure.code = errno;
        failure.path = path;
        // Anything at the name, a link included, belongs to someone: skip it.
        if (errno != EEXIST)
            return fail(true);
    }
    return fail(true);
}

int WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

void ForceDeleteFile(const std::string& path, bool clearReadOnly)
{
    if (clearReadOnly) {
        // Through a descriptor, so a link put at the name is never followed.
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st
            {
            };
            if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
                (void)fchmod(fd, (st.st_mode & 07777) | S_IWUSR);
            ::close(fd);
        }
    }
    (void)::unlink(path.c_str());
}

} // namespace host
