/*
 * Picks a file name from the last path segment of the server's name, else of the fallback, once
 * neutralised, when isSingleFileName accepts it; otherwise "download".
 */
#include "SafeLocalName.h"

#include "FolderNames.h"
#include "NeutralisedText.h"

namespace {

QString baseName(const QString& name)
{
    // With no separator, cut is -1 and the whole name is kept; "a/b\\c.txt" gives "c.txt".
    const int cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return neutralisedText(name.mid(cut + 1));
}

} // namespace

QString safeLocalName(const QString& serverName, const QString& fallback)
{
    for (const QString& candidate : {baseName(serverName), baseName(fallback)}) {
        if (ProgramFolder::isSingleFileName(candidate))
            return candidate;
    }
    return QStringLiteral("download");
}
