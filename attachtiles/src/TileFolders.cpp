/*
 * Builds local paths under the user's temporary folder for files named by server keys.
 * localPathForKey admits a key only when each "/"-separated part passes isSafeKeyPart: none empty,
 * "." or "..", nor holding a separator or control character.
 */
#include "TileFolders.h"

#include "PrivateFolder.h"

#include <QDir>
#include <QStringList>

namespace TileFolders {

QString root()
{
    return PrivateFolder::userTemp();
}

QString feedFolder()
{
    const QString base = root();
    if (base.isEmpty())
        return QString();
    // Unlike openedFileFolder, this folder is created on the spot.
    const QString folder = base + QStringLiteral("/Kexon");
    QDir().mkpath(folder);
    return folder;
}

QString openedFileFolder()
{
    const QString base = root();
    return base.isEmpty() ? QString() : base + QStringLiteral("/Kexon/file");
}

QString openedFilePath(const QString& key, const QString& name)
{
    if (!isSafeKeyPart(name))
        return QString();
    return localPathForKey(openedFileFolder(), key + QLatin1Char('/') + name);
}

bool isSafeKeyPart(const QString& part)
{
    if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
        return false;
    for (const QChar c : part) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString localPathForKey(const QString& folder, const QString& key)
{
    if (folder.isEmpty())
        return QString();
    // KeepEmptyParts makes "a//b" and a leading or trailing "/" fail, each giving an empty part.
    const QStringList parts = key.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    for (const QString& part : parts) {
        if (!isSafeKeyPart(part))
            return QString();
    }
    QString base = folder;
    // Trailing slashes go but a lone "/" stays: "/tmp/" with "a/b" gives "/tmp/a/b".
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QLatin1Char('/') + key;
}

} // namespace TileFolders
