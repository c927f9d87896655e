#pragma once

#include "KXPlatformGlobal.h"

#include <QtGlobal>

// What the kernel tells about the process at the other end of a connected
// local (Unix-domain) socket. For the connecting side that is the process that
// listens; for the listening side, the one that connected.
namespace LocalPeer {

// True when the peer runs as the same user as this process.
KXPLATFORM_EXPORT bool isSameUser(qintptr socketDescriptor);

// The peer's process id; 0 when it cannot be had.
KXPLATFORM_EXPORT qint64 processId(qintptr socketDescriptor);

} // namespace LocalPeer
