#include "ProgramPath.h"

#include <climits>
#include <unistd.h>

namespace shell {

std::string RunningProgramPath()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof buffer))
        return {};
    std::string path(buffer, static_cast<size_t>(n));
    // A deleted or replaced program reads as "<path> (deleted)"; an entry
    // pointing at a file that is not there would start nothing.
    if (::access(path.c_str(), X_OK) != 0)
        return {};
    return path;
}

} // namespace shell
