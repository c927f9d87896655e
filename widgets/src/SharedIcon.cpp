#include "SharedIcon.h"

#include <QHash>

QIcon sharedIcon(const QString& path)
{
    // The program's own pictures: a handful of paths, kept for the whole run.
    static QHash<QString, QIcon> icons;
    auto found = icons.constFind(path);
    if (found == icons.constEnd())
        found = icons.insert(path, QIcon(path));
    return *found;
}
