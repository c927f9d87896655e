/*
 * Reduces a server's file name, or else a fallback, to one plain local file name.
 */
#include "details/SafeFileName.h"

#include "TileFolders.h"

namespace {

QString baseName(const QString& name)
{
    // Both separators count, and with neither, cut is -1 and the whole name stays: "a\b/c.png"
    // gives "c.png".
    const int cut = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(cut + 1);
}

} // namespace

QString safeFileName(const QString& serverName, const QString& fallback)
{
    for (const QString& candidate : {baseName(serverName), baseName(fallback)}) {
        if (TileFolders::isSafeKeyPart(candidate))
            return candidate;
    }
    return QStringLiteral("download");
}
