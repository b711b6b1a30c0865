#include "NamedMutex.h"

#include "RuntimeDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace desktop {

NamedMutex::NamedMutex(std::string name, std::string directory)
{
    if (directory.empty())
        directory = SharedRuntimeDirectory();
    if (!directory.empty() && name.find('/') == std::string::npos)
        m_path = directory + "/" + name + ".lock";
}

NamedMutex::~NamedMutex()
{
    if (m_fd >= 0)
        close(m_fd);
}

void NamedMutex::release()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_held = false;
}

bool NamedMutex::create()
{
    if (isHeld())
        return true;
    if (m_path.empty()) {
        m_lastError = ENOENT;
        return false;
    }
    if (m_fd < 0) {
        // Never follow a link: the lock file is ours to create, not a path
        // someone else chose.
        m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0) {
            m_lastError = errno;
            return false;
        }
    }
    if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_held = true;
        m_lastError = 0;
        return true;
    }
    m_lastError = errno == EWOULDBLOCK ? kErrorAlreadyExists : errno;
    return false;
}

} // namespace desktop
