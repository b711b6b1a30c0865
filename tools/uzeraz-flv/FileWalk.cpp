#include "FileWalk.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

bool HasFlvName(const std::string& name)
{
    static const char kExtension[] = ".flv";
    if (name.size() < 4)
        return false;
    for (std::size_t k = 0; k < 4; ++k) {
        char c = name[name.size() - 4 + k];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kExtension[k])
            return false;
    }
    return true;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

enum class Kind
{
    File,
    Folder,
    Other,
    Broken
};

class Walker
{
public:
    explicit Walker(bool recursive) : m_recursive(recursive) {}

    void AddPath(const std::string& path)
    {
        struct stat st;
        if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            WalkFolder(path);
        else
            m_entries.push_back({path}); // the scan says what is wrong with it
    }

    std::vector<WalkEntry> Take() { return std::move(m_entries); }

private:
    struct Child
    {
        std::string name;
        Kind kind;
        int errorNumber;
    };

    void WalkFolder(const std::string& path)
    {
        int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0) {
            Fail(path, true, errno, fd);
            return;
        }
        // Identity, not name: a link back up the tree leads to a folder seen.
        if (!m_folders.insert({st.st_dev, st.st_ino}).second) {
            ::close(fd);
            return;
        }
        DIR* dir = fdopendir(fd);
        if (!dir) {
            Fail(path, true, errno, fd);
            return;
        }
        std::vector<Child> children;
        int readError = 0;
        for (;;) {
            errno = 0;
            const dirent* d = readdir(dir);
            if (!d) {
                readError = errno;
                break;
            }
            std::string name = d->d_name;
            if (name == "." || name == "..")
                continue;
            children.push_back(Classify(dirfd(dir), name, d->d_type));
        }
        // Closed before going down, so the depth of a tree costs no descriptors.
        closedir(dir);
        std::sort(children.begin(), children.end(),
                  [](const Child& a, const Child& b) { return a.name < b.name; });
        for (const Child& c : children) {
            std::string child = Join(path, c.name);
            if (c.kind == Kind::File)
                m_entries.push_back({child, HasFlvName(c.name)});
            else if (c.kind == Kind::Other && HasFlvName(c.name))
                m_entries.push_back({child}); // the reader says what it is, never opening it
            else if (c.kind == Kind::Broken)
                m_entries.push_back({child, true, c.errorNumber});
            else if (c.kind == Kind::Folder && m_recursive)
                WalkFolder(child);
        }
        if (readError)
            m_entries.push_back({path, true, readError, true});
    }

    static Child Classify(int folderFd, const std::string& name, unsigned char type)
    {
        if (type == DT_REG)
            return {name, Kind::File, 0};
        if (type == DT_DIR)
            return {name, Kind::Folder, 0};
        if (type != DT_LNK && type != DT_UNKNOWN)
            return {name, Kind::Other, 0};
        struct stat st;
        if (fstatat(folderFd, name.c_str(), &st, 0) != 0)
            return {name, Kind::Broken, errno};
        return {name,
                S_ISREG(st.st_mode)   ? Kind::File
                : S_ISDIR(st.st_mode) ? Kind::Folder
                                      : Kind::Other,
                0};
    }

    void Fail(const std::string& path, bool isFolder, int errorNumber, int fd)
    {
        if (fd >= 0)
            ::close(fd);
        m_entries.push_back({path, true, errorNumber, isFolder});
    }

    bool m_recursive;
    std::vector<WalkEntry> m_entries;
    std::set<std::pair<dev_t, ino_t>> m_folders;
};

} // namespace

std::vector<WalkEntry> WalkPaths(const std::vector<std::string>& paths, bool recursive)
{
    Walker walker(recursive);
    for (const std::string& p : paths)
        walker.AddPath(p);
    return walker.Take();
}

bool HasFlvSignature(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    unsigned char head[4] = {};
    ssize_t n;
    do
        n = pread(fd, head, sizeof head, 0);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 0)
        return true;
    return n == 4 && head[0] == 'F' && head[1] == 'L' && head[2] == 'V' && head[3] == 1;
}
