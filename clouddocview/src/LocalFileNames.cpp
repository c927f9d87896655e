#include "details/LocalFileNames.h"

#include "FolderNames.h"
#include "FreeFileName.h"

#include <QFileInfo>

namespace {

QString baseName(const QString& name)
{
    const int cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(cut + 1);
}

} // namespace

QString safeLocalName(const QString& serverName, const QString& fileId)
{
    for (const QString& candidate : {baseName(serverName), baseName(fileId)})
        if (ProgramFolder::isSingleFileName(candidate))
            return candidate;
    return QStringLiteral("download");
}

QString freeDownloadName(const QString& path, const std::function<bool(const QString&)>& otherTaken)
{
    return DownloadTarget::freeName(path, [&otherTaken](const QString& name) {
        return QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral(".kx"))
            || QFileInfo::exists(name + QStringLiteral(".kx.config")) || (otherTaken && otherTaken(name));
    });
}
