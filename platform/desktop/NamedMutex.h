// A per-user stand-in for a named mutex used as a presence marker: a lock file
// in the runtime folder held with flock(), so the kernel drops it when its
// holder dies however it dies, and a killed instance never blocks the next.
#pragma once

#include <string>

namespace desktop {

// What creating the mutex reported, like the thread's last error after
// CreateMutex: 0 when this object now holds it.
inline constexpr int kErrorAlreadyExists = 183;

class NamedMutex
{
public:
    // name is used as the lock file's name ("<name>.lock"); directory defaults
    // to SharedRuntimeDirectory(), where every instance looks.
    explicit NamedMutex(std::string name, std::string directory = {});
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    // Tries to take the lock; true when this object holds it (now or before).
    // Otherwise lastError() says kErrorAlreadyExists when another holds it, or
    // the errno of the failure when the lock file could not be opened.
    bool create();
    bool isHeld() const { return m_fd >= 0 && m_held; }
    // Lets go of the lock (the next create() may take it again).
    void release();
    int lastError() const { return m_lastError; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_held = false;
    int m_lastError = 0;
};

} // namespace desktop
