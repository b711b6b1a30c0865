#include "RuntimeDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <unistd.h>
#include <vector>

namespace desktop {

namespace {

std::string TrimSlashes(std::string dir)
{
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

// The fresh folder and the folders in it, when empty: what the process kept
// there is gone by the time it exits, and nobody else knows the name to
// clear it later.
std::string g_freshDirectory;

void RemoveFreshDirectory()
{
    if (DIR* dir = opendir(g_freshDirectory.c_str())) {
        std::vector<std::string> inside;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && entry->d_type == DT_DIR)
                inside.push_back(g_freshDirectory + "/" + name);
        }
        closedir(dir);
        for (const std::string& path : inside)
            rmdir(path.c_str());
    }
    rmdir(g_freshDirectory.c_str());
}

} // namespace

bool IsPrivateDirectory(const struct stat& st, uid_t uid)
{
    return S_ISDIR(st.st_mode) && st.st_uid == uid && (st.st_mode & 07777) == 0700;
}

int MakePrivateDirectory(const std::string& dir, uid_t uid)
{
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return errno;
    struct stat st
    {
    };
    if (lstat(dir.c_str(), &st) != 0)
        return errno;
    return IsPrivateDirectory(st, uid) ? 0 : EACCES;
}

std::string PrivateTempDirectoryName(const std::string& tempDir, uid_t uid)
{
    return TrimSlashes(tempDir) + "/uzeraz-" + std::to_string(uid);
}

std::string PrivateTempDirectory(const std::string& tempDir, uid_t uid)
{
    if (tempDir.empty())
        return {};
    const std::string dir = PrivateTempDirectoryName(tempDir, uid);
    return MakePrivateDirectory(dir, uid) == 0 ? dir : std::string();
}

std::string FreshPrivateDirectory(const std::string& tempDir, uid_t uid)
{
    if (tempDir.empty())
        return {};
    std::string name = PrivateTempDirectoryName(tempDir, uid) + "-XXXXXX";
    // mkdtemp makes the folder 0700 under a name that did not exist: no one
    // could have placed anything there first.
    if (!mkdtemp(name.data()))
        return {};
    struct stat st
    {
    };
    if (lstat(name.c_str(), &st) != 0 || !IsPrivateDirectory(st, uid)) {
        rmdir(name.c_str());
        return {};
    }
    return name;
}

std::string TempDirectory()
{
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

std::string SharedRuntimeDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return runtime;
    return PrivateTempDirectory(TempDirectory(), geteuid());
}

std::string RuntimeDirectory()
{
    std::string shared = SharedRuntimeDirectory();
    if (!shared.empty())
        return shared;
    // Once a process: the movie folder must stay where it was made.
    static const std::string fresh = [] {
        std::string dir = FreshPrivateDirectory(TempDirectory(), geteuid());
        if (!dir.empty()) {
            g_freshDirectory = dir;
            std::atexit(RemoveFreshDirectory);
        }
        return dir;
    }();
    return fresh;
}

std::string DefaultSocketPath()
{
    const std::string dir = SharedRuntimeDirectory();
    return dir.empty() ? std::string() : dir + "/uzeraz-copydata.socket";
}

} // namespace desktop
