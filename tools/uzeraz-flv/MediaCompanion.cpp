#include "MediaCompanion.h"

#include "Commands.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

std::string MediaCompanionPath()
{
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string self(buffer, static_cast<std::size_t>(n));
    std::size_t slash = self.rfind('/');
    std::string dir = slash == std::string::npos ? "." : self.substr(0, slash);
    return dir + "/../" UZERAZ_MEDIA_SUBDIR "/uzeraz-flv-media";
}

int RunMediaCompanion(const std::string& command, const std::vector<std::string>& args)
{
    const std::string path = MediaCompanionPath();
    std::vector<std::string> strings{path, command};
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    ::execv(path.c_str(), argv.data());
    PrintError("cannot run " + path + ": " + std::strerror(errno));
    return kExitFailed;
}
