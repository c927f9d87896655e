/*
 * Finds a folder private to the current user: $XDG_RUNTIME_DIR when usable, else one named by user
 * id under the temporary folder. Also checks that a local socket's peer runs as this user.
 */
#include "details/UserRuntimeFolder.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace UserRuntimeFolder {

QString path()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (runtime.startsWith(QLatin1Char('/')) && PrivateFolder::isPrivate(runtime))
        return runtime;

    const QString fallback = QDir::tempPath() + QStringLiteral("/kx-runtime-%1").arg(getuid());
    return PrivateFolder::make(fallback) ? fallback : QString();
}

bool peerIsSameUser(const QLocalSocket& socket)
{
    struct ucred credentials {};
    socklen_t size = sizeof(credentials);
    // SO_PEERCRED is Linux-specific; a failed query counts as a different user.
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace UserRuntimeFolder
