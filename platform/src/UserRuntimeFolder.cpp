#include "UserRuntimeFolder.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QFile>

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

QString socketPath(const QString& serverName)
{
    const QString folder = path();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + serverName;
}

} // namespace UserRuntimeFolder
