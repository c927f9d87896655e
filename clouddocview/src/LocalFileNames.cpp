/*
 * Picks a free download name through DownloadTarget::freeName, treating a name as taken if it, its
 * .kx or .kx.config file exists, or otherTaken accepts it; an empty otherTaken is skipped.
 */
#include "details/LocalFileNames.h"

#include "FreeFileName.h"

#include <QFileInfo>

QString freeDownloadName(const QString& path, const std::function<bool(const QString&)>& otherTaken)
{
    return DownloadTarget::freeName(path, [&otherTaken](const QString& name) {
        return QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral(".kx"))
            || QFileInfo::exists(name + QStringLiteral(".kx.config")) || (otherTaken && otherTaken(name));
    });
}
