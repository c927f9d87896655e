/*
 * Maps a relative script name to a file inside the program's script folder. resolve walks the name
 * one part at a time and matches each part to an existing entry, exactly or else ignoring case. It
 * refuses absolute names, backslashes, NUL characters and "..". The file's canonical path must
 * then lie inside the folder and be a regular file, and neither the file nor any folder between it
 * and the root may be writable by group or others. The result is the canonical path, or an empty
 * string on any refusal.
 */
#include "details/ScriptFiles.h"

#include "ProgramFolder.h"
#include "AppLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The entry of folder named like part: exactly, else ignoring case (the
// first in name order when several differ only in case); empty when none.
QString findEntry(const QString& folder, const QString& part)
{
    // A dangling link does not count as existing but still matches exactly here, so no
    // case-insensitive match replaces it; the canonical check later refuses it.
    if (QFileInfo::exists(folder + QLatin1Char('/') + part) || QFileInfo(folder + QLatin1Char('/') + part).isSymLink())
        return part;
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return QString();
}

bool othersCanWrite(const QString& path)
{
    struct stat info {};
    // A failed stat counts as writable, so a file that cannot be checked is refused.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return true;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

} // namespace

namespace ScriptFiles {

QString folder()
{
    return ProgramFolder::path() + QStringLiteral("/script");
}

QString resolve(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0))) {
        qCDebug(lcApp) << "refused script name" << name;
        return QString();
    }
    const QString root = folder();
    QString path = root;
    // Empty parts are skipped, so "a//b" resolves the same as "a/b".
    for (const QString& part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            qCDebug(lcApp) << "refused script name" << name;
            return QString();
        }
        const QString entry = findEntry(path, part);
        if (entry.isEmpty())
            return QString();
        path += QLatin1Char('/') + entry;
    }

    // Links may move things around inside the script folder, never out of it.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonicalFile = QFileInfo(path).canonicalFilePath();
    // The trailing "/" keeps a sibling such as /p/scriptx/a.js from passing for /p/script; an
    // empty canonical root means the folder is missing.
    if (canonicalRoot.isEmpty() || !canonicalFile.startsWith(canonicalRoot + QLatin1Char('/'))) {
        qCDebug(lcApp) << "refused script outside the script folder" << name;
        return QString();
    }
    if (!QFileInfo(canonicalFile).isFile())
        return QString();
    // Walks upward from the file to the root and includes both. Example: /p/script/a/b.js checks
    // b.js, then /p/script/a, then /p/script, and stops there.
    for (QString step = canonicalFile; step.size() >= canonicalRoot.size(); step = QFileInfo(step).path()) {
        if (othersCanWrite(step)) {
            qCDebug(lcApp) << "refused script that others can change" << name << "at" << step;
            return QString();
        }
        if (step == canonicalRoot)
            break;
    }
    return canonicalFile;
}

} // namespace ScriptFiles
