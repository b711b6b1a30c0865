#include "app/SingleInstance.h"

#include "platform/desktop/CopyDataClient.h"
#include "platform/desktop/HandOffRecord.h"
#include "platform/desktop/NamedMutex.h"
#include "platform/desktop/RuntimeDirectory.h"
#include "platform/desktop/WireMessage.h"
#include "res/MovieContract.h"

#include <climits>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Held until the process ends, like the handle of a named mutex never closed.
desktop::NamedMutex& InstanceMutex()
{
    static desktop::NamedMutex* mutex = new desktop::NamedMutex(kInstanceMutexName);
    return *mutex;
}

} // namespace

bool HoldsInstanceLock()
{
    return InstanceMutex().isHeld();
}

void ReleaseInstanceLock()
{
    InstanceMutex().release();
}

std::string AbsoluteHandOffPath(const std::string& filePath)
{
    if (filePath.empty() || filePath[0] == '/')
        return filePath;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof folder))
        return filePath;
    std::string absolute = folder;
    if (absolute.back() != '/')
        absolute += '/';
    return absolute + filePath;
}

std::string SingleInstanceOffText(const std::string& path, int error)
{
    std::string why;
    struct stat st
    {
    };
    if (path.empty())
        why = "no private runtime folder: " +
              desktop::PrivateTempDirectoryName(desktop::TempDirectory(), ::geteuid()) +
              " is not this user's own";
    else if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        why = path + " is a symbolic link";
    else if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        why = path + " is a folder";
    else
        why = path + ": " + std::strerror(error);
    return "single instance is off: " + why;
}

bool HandOffToRunningInstance(const std::vector<std::string>& files, std::chrono::milliseconds wait,
                              std::string* off, std::size_t* leftOut)
{
    desktop::NamedMutex& mutex = InstanceMutex();
    // Without a safe runtime folder there is no lock and no channel: a
    // normal instance, as when the mutex cannot be made.
    if (mutex.create())
        return false;
    if (mutex.lastError() != desktop::kErrorAlreadyExists) {
        if (off)
            *off = SingleInstanceOffText(mutex.path(), mutex.lastError());
        return false;
    }

    // The running instance's folder is not ours: resolve the names here. A
    // path too long to open could never play: it is not sent.
    std::vector<std::string> paths;
    for (const std::string& file : files) {
        std::string path = AbsoluteHandOffPath(file);
        if (path.size() < PATH_MAX)
            paths.push_back(std::move(path));
    }
    const std::string record = desktop::HandOffRecord(paths, desktop::kMaxCopyDataBytes, leftOut);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const desktop::WindowId window = desktop::FindWindowByTitle(contract::kPlayerWindowTitle);
        if (window != 0) {
            // A window that closes between the question and the hand-off
            // never opens the file: wait for its lock as for a starting one.
            const bool delivered = record.empty() ? desktop::ActivateWindow(window)
                                                  : desktop::SendCopyData(window, record);
            if (delivered) {
                if (!record.empty())
                    desktop::ActivateWindow(window);
                return true;
            }
        }
        if (mutex.create())
            return false; // the holder went away: we are the instance now
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
