/*
 * Checks that a name stands for exactly one path element and nothing more.
 */
#include "FolderNames.h"

namespace ProgramFolder {

bool isSingleFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    }
    return true;
}

bool isSingleFolderName(const QString& name)
{
    // A folder name additionally may not hold ';' or '='.
    return isSingleFileName(name) && !name.contains(QLatin1Char(';')) && !name.contains(QLatin1Char('='));
}

} // namespace ProgramFolder
