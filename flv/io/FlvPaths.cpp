#include "flv/io/FlvPaths.h"

#include <cerrno>
#include <sys/stat.h>

namespace flv {

std::string ReplaceExtension(const std::string& path, const std::string& ext)
{
    std::size_t slash = path.rfind('/');
    std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && dot > nameStart)
        return path.substr(0, dot + 1) + ext;
    return path + "." + ext;
}

std::string DirectoryOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return path;
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

int IsValidDirectoryPath(const std::string& path)
{
    if (path.size() < 2 || path[0] != '/')
        return 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        if (c < 0x20)
            return 0;
        if (c == '/' && path[i - 1] == '/')
            return 0;
    }
    return 1;
}

namespace {

// 1 when path is a folder now, creating it when it is missing.
int EnsureLevel(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 1 : 0;
    if (mkdir(path.c_str(), 0777) == 0)
        return 1;
    // Someone else may have made it in between.
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

} // namespace

int CreateDirectoryPath(const std::string& path)
{
    if (!IsValidDirectoryPath(path))
        return 0;
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (!EnsureLevel(path.substr(0, slash)))
            return 0;
    }
    return EnsureLevel(path);
}

} // namespace flv
