#include "FolderNames.h"

namespace ProgramFolder {

bool isSingleFolderName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0 || c == QLatin1Char(';')
            || c == QLatin1Char('='))
            return false;
    }
    return true;
}

} // namespace ProgramFolder
