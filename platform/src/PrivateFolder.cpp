#include "PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace PrivateFolder {

bool isPrivate(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    struct stat info {};
    if (lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

bool make(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    // mkdir never follows a link at the last element, and an existing entry
    // is only looked at, never changed.
    if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivate(folder);
}

bool makeOrClose(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(folder);
    if (mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // Changed through a descriptor of the folder itself: a link put in its
    // place meanwhile is not followed.
    const int fd = open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool ours = fstat(fd, &info) == 0 && info.st_uid == getuid();
    if (ours && (info.st_mode & 077) != 0)
        fchmod(fd, info.st_mode & 0700);
    close(fd);
    return isPrivate(folder);
}

QString userTemp()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/kx-temp-%1").arg(getuid());
    return make(folder) ? folder : QString();
}

} // namespace PrivateFolder
