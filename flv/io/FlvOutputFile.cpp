#include "flv/io/FlvOutputFile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace flv {

namespace {

// Short, so that any legal output name leaves room for it.
std::string TemporaryName()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, sizeof kChars - 2);
    std::string s = ".uzeraz-";
    for (int k = 0; k < 8; ++k)
        s += kChars[pick(generator)];
    return s;
}

std::string FolderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file that path names through symbolic links on its last component,
// whether or not it exists, so that the file is replaced and not the link,
// and a link to nothing yet creates what it names. As the kernel does for
// ">" in a shared sticky folder such as /tmp, a link there is followed only
// when it is ours or the folder owner's: someone else's could aim our output
// at any file of ours.
bool FollowLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat link;
        if (lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return true; // whatever is wrong shows when it is opened
        if (hops == 40) {
            errno = ELOOP;
            return false;
        }
        std::string folder = FolderOf(target);
        struct stat dir;
        if (stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH) &&
            link.st_uid != geteuid() && link.st_uid != dir.st_uid) {
            errno = EACCES;
            return false;
        }
        std::vector<char> text(PATH_MAX + 1);
        ssize_t n = readlink(target.c_str(), text.data(), text.size());
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) >= text.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::string next(text.data(), static_cast<std::size_t>(n));
        target = next.front() == '/' ? next : folder + "/" + next;
    }
}

// Signals that end a program are held back while a named temporary exists
// for a moment, so that only SIGKILL can cut in there.
class QuitSignalsHeld
{
public:
    QuitSignalsHeld()
    {
        sigset_t quit;
        sigemptyset(&quit);
        for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2})
            sigaddset(&quit, s);
        m_held = pthread_sigmask(SIG_BLOCK, &quit, &m_before) == 0;
    }
    ~QuitSignalsHeld()
    {
        if (m_held)
            pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
    }
    QuitSignalsHeld(const QuitSignalsHeld&) = delete;
    QuitSignalsHeld& operator=(const QuitSignalsHeld&) = delete;

private:
    sigset_t m_before;
    bool m_held = false;
};

// Names the unnamed file fd `temp` in dirFd and renames that over `name`:
// the one moment a complete output has a hidden name. 0 or an errno value.
// System calls only, on strings made before: it runs in a vfork child.
int LinkAndRename(int fd, const char* proc, int dirFd, const char* temp, const char* name)
{
    if (linkat(fd, "", dirFd, temp, AT_EMPTY_PATH) != 0 &&
        (errno == EEXIST || linkat(AT_FDCWD, proc, dirFd, temp, AT_SYMLINK_FOLLOW) != 0))
        return errno;
    if (renameat(dirFd, temp, dirFd, name) != 0) {
        int e = errno;
        unlinkat(dirFd, temp, 0);
        return e;
    }
    return 0;
}

// The same, by a child that shares our memory (vfork: no copy, we wait
// while it runs): SIGKILL cannot be held back, and if it ends us between
// the two steps the child still finishes them, so no hidden name outlives
// us. Signals stay blocked meanwhile, so the child runs no handler of ours.
// -1 when the child's answer was taken by someone reaping our children.
int LinkAndRenameSurvivingUs(int fd, const char* proc, int dirFd, const char* temp,
                             const char* name)
{
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    int result;
    pid_t pid = vfork();
    if (pid == 0)
        _exit(LinkAndRename(fd, proc, dirFd, temp, name));
    if (pid < 0) {
        result = LinkAndRename(fd, proc, dirFd, temp, name);
    } else {
        int status = 0;
        pid_t r;
        do
            r = waitpid(pid, &status, 0);
        while (r < 0 && errno == EINTR);
        result = r == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return result;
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
    if (!exists && errno != ENOENT)
        return Fail();
    // The kernel follows any links to what is not a file (such as
    // /proc/self/fd/N of a pipe).
    if (exists && !S_ISREG(st.st_mode))
        return OpenDirectly(path);
    std::string target;
    if (!FollowLinks(path, target))
        return Fail();
    struct stat found;
    if (exists && (stat(target.c_str(), &found) != 0 || found.st_dev != st.st_dev ||
                   found.st_ino != st.st_ino)) {
        errno = ENOENT; // a link that names no path, or one changed meanwhile
        return Fail();
    }
    std::string name = NameOf(target);
    if (name.empty() || name == "." || name == "..") {
        errno = EISDIR;
        return Fail();
    }
    if (exists) {
        bool readOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
        if (readOnly || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            if (readOnly)
                errno = EACCES;
            return Fail();
        }
    }
    m_dirFd = ::open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_dirFd < 0)
        return Fail();
    m_name = name;
    m_replaces = exists;
    bool created = false;
    if (m_unnamedFiles) {
        created = CreateUnnamed();
        // Only a file system without unnamed files is a reason to name one.
        if (!created && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            Fail();
            Reset();
            return false;
        }
    }
    if (!created && !CreateNamed()) {
        Fail();
        Reset();
        return false;
    }
    m_owned = true;
    if (exists) {
        // The replacement keeps the permissions of the file it replaces and,
        // when we may give it, the owner (root writing a user's file).
        if ((st.st_uid != geteuid() || st.st_gid != getegid()) &&
            fchown(m_fd, st.st_uid, st.st_gid) != 0) {
            // Not ours to give: the new file stays ours, as a new one would.
        }
        fchmod(m_fd, st.st_mode & 0777);
    }
    return true;
}

bool FlvOutputFile::OpenDirectly(const std::string& path)
{
    // Non-blocking so that a FIFO nobody reads is refused (ENXIO) instead of
    // waited on; writes then block as usual.
    m_fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0)
        return Fail();
    int flags = fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    m_owned = true;
    return true;
}

bool FlvOutputFile::CreateUnnamed()
{
    int fd = openat(m_dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // It is given its name later through /proc, unless the process may link
    // a descriptor itself; with neither, it could never be named.
    std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (access(proc.c_str(), F_OK) != 0) {
        ::close(fd);
        errno = EOPNOTSUPP;
        return false;
    }
    m_fd = fd;
    m_unnamed = true;
    return true;
}

bool FlvOutputFile::CreateNamed()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = TemporaryName();
        m_fd = openat(m_dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      0666);
        if (m_fd >= 0) {
            m_tempName = temp;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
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

// Gives the unnamed file a name in the output's folder; false with EEXIST
// when the name is taken.
bool FlvOutputFile::LinkAs(const std::string& name)
{
    if (linkat(m_fd, "", m_dirFd, name.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EEXIST)
        return false;
    std::string proc = "/proc/self/fd/" + std::to_string(m_fd);
    return linkat(AT_FDCWD, proc.c_str(), m_dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool FlvOutputFile::Commit()
{
    if (m_fd < 0)
        return false;
    if (!m_owned) {
        m_fd = -1;
        return true;
    }
    bool ok;
    if (m_dirFd < 0) {
        // Some file systems report a full disk only when the file is closed.
        ok = ::close(m_fd) == 0 || Fail();
        m_fd = -1;
    } else {
        // The file that is replaced is held open across the rename, so that
        // freeing it (milliseconds for a large one) comes after, when no
        // temporary name exists; and the new one's data is sent on its way
        // first, which some file systems otherwise do inside the rename.
        int replaced = -1;
        if (m_replaces) {
            replaced = openat(m_dirFd, m_name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
            sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        }
        {
            QuitSignalsHeld held;
            ok = m_unnamed ? PutUnnamedInPlace() : PutNamedInPlace();
        }
        if (replaced >= 0)
            ::close(replaced);
    }
    Reset();
    return ok;
}

bool FlvOutputFile::PutUnnamedInPlace()
{
    // A new output takes its name in one step: complete, or not there.
    if (!m_replaces) {
        if (LinkAs(m_name)) {
            int fd = m_fd;
            m_fd = -1;
            if (::close(fd) == 0)
                return true;
            Fail();
            unlinkat(m_dirFd, m_name.c_str(), 0);
            return false;
        }
        if (errno != EEXIST)
            return Fail();
        // Someone gave the name to a file meanwhile: replace it, as ">" would.
    }
    // A link cannot replace a file, a rename can: the complete file needs a
    // hidden name for the moment between the two, and a child that outlives
    // a kill of ours makes sure that the moment ends.
    std::string proc = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0;; ++attempt) {
        std::string temp = TemporaryName();
        int e = LinkAndRenameSurvivingUs(m_fd, proc.c_str(), m_dirFd, temp.c_str(), m_name.c_str());
        if (e < 0)
            e = IsInPlace() ? 0 : EIO;
        if (e == 0)
            break;
        if (e != EEXIST || attempt == 100) {
            errno = e;
            return Fail();
        }
    }
    int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 || Fail();
}

// Whether the unnamed file now has the output's name.
bool FlvOutputFile::IsInPlace() const
{
    struct stat ours, named;
    return fstat(m_fd, &ours) == 0 &&
           fstatat(m_dirFd, m_name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ours.st_dev == named.st_dev && ours.st_ino == named.st_ino;
}

bool FlvOutputFile::PutNamedInPlace()
{
    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || renameat(m_dirFd, m_tempName.c_str(), m_dirFd, m_name.c_str()) != 0) {
        Fail();
        unlinkat(m_dirFd, m_tempName.c_str(), 0);
        m_tempName.clear();
        return false;
    }
    m_tempName.clear();
    return true;
}

void FlvOutputFile::Abort()
{
    if (m_fd >= 0 && m_owned)
        ::close(m_fd);
    m_fd = -1;
    // An unnamed file goes with its descriptor; a named one is removed.
    if (!m_tempName.empty() && m_dirFd >= 0)
        unlinkat(m_dirFd, m_tempName.c_str(), 0);
    Reset();
}

bool OutputIsInput(int inputFd, const std::string& outPath, int outFd)
{
    struct stat in, out;
    const bool exists = outFd >= 0 ? fstat(outFd, &out) == 0 : stat(outPath.c_str(), &out) == 0;
    return exists && fstat(inputFd, &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

void FlvOutputFile::Reset()
{
    if (m_fd >= 0 && m_owned)
        ::close(m_fd);
    m_fd = -1;
    m_owned = false;
    if (m_dirFd >= 0)
        ::close(m_dirFd);
    m_dirFd = -1;
    m_name.clear();
    m_tempName.clear();
    m_replaces = false;
    m_unnamed = false;
}

} // namespace flv
