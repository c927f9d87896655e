/*
 * Decides whether a file would run code when opened, and opens files through a replaceable opener.
 * runsCode looks up the file's type once by its name and once by its content and tests both
 * against a list of runnable types; open calls the opener set by setOpener, or the desktop's
 * default handler when none is set; a mutex guards the shared opener.
 */
#include "FileOpener.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QMimeType>
#include <QMutex>
#include <QStringList>
#include <QUrl>

namespace {

// Types (and, through inheritance, their subtypes) that a desktop runs.
const QStringList& codeTypes()
{
    // Each entry also covers its subtypes through QMimeType::inherits, so the list names only the
    // parent types.
    static const QStringList types{
        // native programs and libraries
        QStringLiteral("application/x-executable"),
        QStringLiteral("application/x-pie-executable"),
        QStringLiteral("application/x-sharedlib"),
        QStringLiteral("application/x-object"),
        QStringLiteral("application/x-appimage"),
        QStringLiteral("application/vnd.appimage"),
        // scripts
        QStringLiteral("application/x-shellscript"),
        QStringLiteral("application/x-csh"),
        QStringLiteral("application/x-perl"),
        QStringLiteral("text/x-python"),
        QStringLiteral("text/x-python3"),
        QStringLiteral("application/x-ruby"),
        QStringLiteral("application/x-php"),
        QStringLiteral("text/x-tcl"),
        QStringLiteral("application/javascript"),
        QStringLiteral("application/x-bat"),
        QStringLiteral("application/x-msdos-program"),
        // desktop entries and shortcuts
        QStringLiteral("application/x-desktop"),
        QStringLiteral("application/x-ms-shortcut"),
        // Windows programs and installers
        QStringLiteral("application/x-ms-dos-executable"),
        QStringLiteral("application/x-msdownload"),
        QStringLiteral("application/x-msi"),
        QStringLiteral("application/vnd.microsoft.portable-executable"),
        // Java
        QStringLiteral("application/x-java-archive"),
        QStringLiteral("application/java-archive"),
        QStringLiteral("application/x-java-jnlp-file"),
    };
    return types;
}

bool isCodeType(const QMimeType& type)
{
    for (const QString& code : codeTypes()) {
        if (type.inherits(code))
            return true;
    }
    return false;
}

QMutex& openerLock()
{
    static QMutex lock;
    return lock;
}

std::function<bool(const QString&)>& replacedOpener()
{
    static std::function<bool(const QString&)> opener;
    return opener;
}

} // namespace

namespace FileOpener {

bool runsCode(const QString& path)
{
    const QMimeDatabase types;
    // Both lookups count: content catches a program renamed to a harmless extension, and the
    // extension catches a script whose content shows no type.
    return isCodeType(types.mimeTypeForFile(path, QMimeDatabase::MatchExtension))
        || isCodeType(types.mimeTypeForFile(path, QMimeDatabase::MatchContent));
}

bool open(const QString& path)
{
    // Copied under the lock and called outside it, so an opener may itself call setOpener or block
    // without holding the lock.
    std::function<bool(const QString&)> opener;
    {
        QMutexLocker lock(&openerLock());
        opener = replacedOpener();
    }
    if (opener)
        return opener(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// An empty function brings back the desktop's default handler.
void setOpener(std::function<bool(const QString& path)> opener)
{
    QMutexLocker lock(&openerLock());
    replacedOpener() = std::move(opener);
}

} // namespace FileOpener
