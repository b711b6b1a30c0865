// Who is at the other end of a local socket.
#pragma once

#include <sys/types.h>

namespace desktop {

// True when the peer of the connected AF_UNIX socket fd runs as uid
// (SO_PEERCRED); false when it does not or cannot be told.
bool PeerHasUid(int fd, uid_t uid);

} // namespace desktop
