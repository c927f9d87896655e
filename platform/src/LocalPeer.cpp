/*
 * Reads the credentials of the process at the other end of a local socket through SO_PEERCRED.
 */
#include "LocalPeer.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

bool credentialsOf(qintptr socketDescriptor, struct ucred& credentials)
{
    socklen_t size = sizeof(credentials);
    // A negative descriptor or a failing query gives false, so isSameUser is false and processId
    // is 0.
    return socketDescriptor >= 0
           && getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0;
}

} // namespace

namespace LocalPeer {

bool isSameUser(qintptr socketDescriptor)
{
    struct ucred credentials {};
    return credentialsOf(socketDescriptor, credentials) && credentials.uid == getuid();
}

qint64 processId(qintptr socketDescriptor)
{
    struct ucred credentials {};
    return credentialsOf(socketDescriptor, credentials) ? qint64(credentials.pid) : 0;
}

} // namespace LocalPeer
