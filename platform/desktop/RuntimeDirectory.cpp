#include "RuntimeDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace desktop {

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

std::string PrivateTempDirectory(const std::string& tempDir, uid_t uid)
{
    if (tempDir.empty())
        return {};
    std::string dir = tempDir;
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    dir += "/uzeraz-" + std::to_string(uid);
    return MakePrivateDirectory(dir, uid) == 0 ? dir : std::string();
}

std::string RuntimeDirectory()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    return PrivateTempDirectory(tmp && *tmp ? tmp : "/tmp", geteuid());
}

std::string DefaultSocketPath()
{
    const std::string dir = RuntimeDirectory();
    return dir.empty() ? std::string() : dir + "/uzeraz-copydata.socket";
}

} // namespace desktop
