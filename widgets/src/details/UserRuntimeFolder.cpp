#include "details/UserRuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A real folder (no link), ours, and closed to group and others.
bool isPrivateFolder(const QByteArray& folder)
{
    struct stat info {};
    if (lstat(folder.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

} // namespace

namespace UserRuntimeFolder {

QString path()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && runtime.startsWith('/') && isPrivateFolder(runtime))
        return QFile::decodeName(runtime);

    const QString fallback = QDir::tempPath() + QStringLiteral("/kx-runtime-%1").arg(getuid());
    const QByteArray encoded = QFile::encodeName(fallback);
    if (mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    return isPrivateFolder(encoded) ? fallback : QString();
}

bool peerIsSameUser(const QLocalSocket& socket)
{
    struct ucred credentials {};
    socklen_t size = sizeof(credentials);
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

} // namespace UserRuntimeFolder
