#include "details/DownloadTarget.h"

#include <QDir>
#include <QFileInfo>

namespace DownloadTarget {

bool prepareFolder(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return true; // the current folder or the root
    const QString folder = path.left(slash);
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkdir(folder);
}

QString freeName(const QString& path)
{
    return freeName(path, [](const QString& name) { return QFileInfo::exists(name); });
}

QString freeName(const QString& path, const std::function<bool(const QString&)>& isTaken)
{
    QString name = path;
    for (int counter = 1; isTaken(name); ++counter) {
        const int elementStart = name.lastIndexOf(QLatin1Char('/')) + 1;
        int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot < elementStart)
            dot = name.size();
        name = QStringLiteral("%1(%2)%3").arg(name.left(dot), QString::number(counter), name.mid(dot));
    }
    return name;
}

} // namespace DownloadTarget
