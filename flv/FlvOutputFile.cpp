#include "FlvOutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace flv {

namespace {

std::string RandomSuffix()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
    std::string s(8, 'x');
    for (char& c : s)
        c = kChars[pick(generator)];
    return s;
}

// The real file that path names, through any symbolic links, so that the
// rename replaces the file and not a link to it.
std::string ResolvedTarget(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved))
            return resolved;
    }
    return path;
}

} // namespace

FlvOutputFile::~FlvOutputFile()
{
    Abort();
}

bool FlvOutputFile::Fail()
{
    m_errorNumber = errno;
    return false;
}

bool FlvOutputFile::Open(const std::string& path)
{
    Abort();
    if (path.empty()) {
        errno = ENOENT;
        return Fail();
    }
    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (m_fd < 0)
            return Fail();
        m_owned = true;
        return true;
    }
    m_finalPath = ResolvedTarget(path);
    std::size_t slash = m_finalPath.rfind('/');
    std::string dir = slash == std::string::npos ? "." : m_finalPath.substr(0, slash);
    std::string base = slash == std::string::npos ? m_finalPath : m_finalPath.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = (dir.empty() ? "" : dir) + "/." + base + "." + RandomSuffix();
        m_fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_fd >= 0) {
            m_tempPath = temp;
            m_owned = true;
            // The replacement keeps the permissions of the file it replaces.
            if (exists)
                fchmod(m_fd, st.st_mode & 07777);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    m_finalPath.clear();
    return Fail();
}

void FlvOutputFile::Attach(int fd)
{
    Abort();
    m_fd = fd;
    m_owned = false;
}

bool FlvOutputFile::Write(const std::uint8_t* data, std::size_t n)
{
    if (m_fd < 0)
        return false;
    while (n > 0) {
        ssize_t w = ::write(m_fd, data, n);
        if (w > 0) {
            data += w;
            n -= static_cast<std::size_t>(w);
        } else if (w == 0) {
            errno = ENOSPC;
            return Fail();
        } else if (errno != EINTR) {
            return Fail();
        }
    }
    return true;
}

bool FlvOutputFile::Commit()
{
    if (m_fd < 0)
        return false;
    int fd = m_fd;
    m_fd = -1;
    if (!m_owned)
        return true;
    // Some file systems report a full disk only when the file is closed.
    if (::close(fd) != 0) {
        Fail();
        if (!m_tempPath.empty())
            ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
        return false;
    }
    if (m_tempPath.empty())
        return true;
    bool ok = ::rename(m_tempPath.c_str(), m_finalPath.c_str()) == 0;
    if (!ok) {
        Fail();
        ::unlink(m_tempPath.c_str());
    }
    m_tempPath.clear();
    return ok;
}

void FlvOutputFile::Abort()
{
    if (m_fd >= 0 && m_owned)
        ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    m_finalPath.clear();
}

} // namespace flv
