#include "PeerCredentials.h"

#include <sys/socket.h>

namespace desktop {

bool PeerHasUid(int fd, uid_t uid)
{
    struct ucred cred
    {
    };
    socklen_t length = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
        return false;
    return cred.uid == uid;
}

} // namespace desktop
