#include "PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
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

QString userTemp()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/kx-temp-%1").arg(getuid());
    return make(folder) ? folder : QString();
}

} // namespace PrivateFolder
