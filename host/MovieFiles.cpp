#include "host/MovieFiles.h"

#include "platform/desktop/RuntimeDirectory.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

namespace {

constexpr char kMovieFolderName[] = "uzeraz-movies";

int OpenNoIntr(int dirFd, const char* name, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::openat(dirFd, name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

std::string MovieFileDirectory(TempFileError* error)
{
    auto fail = [&](int code, std::string path) {
        if (error)
            *error = {code, std::move(path)};
        return std::string();
    };
    const std::string runtime = desktop::RuntimeDirectory();
    if (runtime.empty())
        return fail(EACCES, {});
    std::string dir = CombinePath(kMovieFolderName, runtime);
    if (dir.empty())
        return fail(ENAMETOOLONG, {});
    // Whatever stands at the name must be our own private folder: a link or
    // a folder others can write to would let them choose or take names.
    if (const int why = desktop::MakePrivateDirectory(dir, ::geteuid()))
        return fail(why, dir);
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
        dir = MovieFileDirectory(&failure);
        if (dir.empty())
            return fail(false);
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
        UniqueFd fd(OpenNoIntr(AT_FDCWD, path.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.IsValid()) {
            // Until it is locked, a start that clears dead instances' files
            // may take the new file for one; if it did, the file is gone
            // (no links left) once the lock is ours, and the next name is tried.
            int locked;
            do {
                locked = ::flock(fd.Get(), LOCK_EX);
            } while (locked != 0 && errno == EINTR);
            struct stat st
            {
            };
            if (locked == 0 && ::fstat(fd.Get(), &st) == 0 && st.st_nlink == 0)
                continue;
            outFile = std::move(fd);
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

bool IsMovieFileName(std::string_view name)
{
    if (name.size() != 12 || !name.starts_with("tv_") || !name.ends_with(".swf"))
        return false;
    for (char c : name.substr(3, 5)) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

int RemoveStaleMovieFiles(const std::string& directory)
{
    const std::string dir = directory.empty() ? MovieFileDirectory() : directory;
    if (dir.empty())
        return 0;
    const int dirFd = OpenNoIntr(AT_FDCWD, dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR* listing = ::fdopendir(::fcntl(dirFd, F_DUPFD_CLOEXEC, 0));
    int removed = 0;
    while (listing) {
        const dirent* entry = ::readdir(listing);
        if (!entry)
            break;
        if (!IsMovieFileName(entry->d_name))
            continue;
        UniqueFd file(
            OpenNoIntr(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st
        {
        };
        if (!file.IsValid() || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        // A live window holds its file locked; only a dead one's is free.
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        // Deleted only while it is still the file that was checked.
        struct stat named
        {
        };
        if (::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == st.st_dev && named.st_ino == st.st_ino &&
            ::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    if (listing)
        ::closedir(listing);
    ::close(dirFd);
    return removed;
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
