#include "UserRuntimeFolder.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/types.h>
#include <unistd.h>

namespace UserRuntimeFolder {

QString path()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (runtime.startsWith(QLatin1Char('/')) && PrivateFolder::isPrivate(runtime))
        return runtime;

    const QString temporary = QDir::tempPath() + QStringLiteral("/kx-runtime-%1").arg(getuid());
    if (PrivateFolder::make(temporary))
        return temporary;
    // Every user may make names in the temporary folder, and another may
    // have taken this one first: the user's own cache folder is theirs alone.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString own = cache + QStringLiteral("/kx-runtime");
    if (!cache.isEmpty() && QDir().mkpath(cache) && PrivateFolder::make(own))
        return own;
    return QString();
}

QString socketPath(const QString& serverName)
{
    const QString folder = path();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + serverName;
}

} // namespace UserRuntimeFolder
