#include "details/UserFolder.h"

#include "PrivateFolder.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {
namespace UserFolder {

namespace {

// What SQLite keeps beside a database, named by appending these.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};
// Those of them whose pages SQLite writes into the database it finds them
// beside when it opens it.
const char* const kLogs[] = {"-wal", "-journal"};

// Gives the file a second name without ever replacing a file of that name:
// QFile::rename, on finding the name taken after all, copies over it.
bool placeUnlessTaken(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that kind of rename: a hard link is just as
    // exclusive (a folder cannot be linked, and stays where it is).
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

// Closes a regular file of the current user's to group and others. The file
// is reached by a path-only descriptor (O_PATH), never opened for reading or
// writing: it may be a database that connections of this process have open,
// and closing a descriptor so opened drops every lock the process holds on
// the file. Another process would then take the database for one nobody has
// open, fold the write-ahead log into it and delete the log, while this
// process's connections go on committing into the deleted log. The mode is
// changed through /proc (left as it is where there is none).
void closeToOthers(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) != 0)
        ::chmod(("/proc/self/fd/" + std::to_string(fd)).c_str(), info.st_mode & 0700);
    ::close(fd);
}

bool isPresent(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QString nearestExistingFolder(QString folder)
{
    while (!QFileInfo(folder).isDir()) {
        const QString above = QFileInfo(folder).absolutePath();
        if (above == folder)
            break;
        folder = above;
    }
    return folder;
}

} // namespace

QString base()
{
    return ProgramFolder::path() + QStringLiteral("/UserData/");
}

QString databasePath(const QString& userFolder)
{
    return base() + userFolder + QStringLiteral("/data.db");
}

QString templatePath()
{
    return base() + QStringLiteral("data_template.db");
}

bool seed(const QString& userFolder)
{
    static std::atomic<quint64> s_seedings{0};
    const QString database = databasePath(userFolder);
    // UserData/ itself is shared by the users of the program folder.
    QDir().mkpath(base());
    if (!PrivateFolder::makeOrClose(base() + userFolder))
        return false;
    if (isPresent(database)) {
        closeToOthers(database);
        for (const char* companion : kCompanions)
            closeToOthers(database + QLatin1String(companion));
        return true;
    }
    if (hasStrayLog(database))
        return false;
    const QString scratch = database
        + QStringLiteral(".seed-%1-%2").arg(QCoreApplication::applicationPid()).arg(++s_seedings);
    QFile::remove(scratch); // left by an earlier process of the same id
    QFile source(templatePath());
    QFile copy(scratch);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // Created owner-only from the start: the rows are the user's contacts.
    const int fd = ::open(QFile::encodeName(scratch).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = copy.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    while (written && !source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        written = !chunk.isEmpty() && copy.write(chunk) == chunk.size() && copy.flush();
    }
    copy.close();
    if (!written || !placeUnlessTaken(scratch, database))
        QFile::remove(scratch);
    // When another opener was first, its database is the one.
    return isPresent(database);
}

bool holdsOtherThanFile(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

bool hasStrayLog(const QString& databasePath)
{
    if (isPresent(databasePath))
        return false;
    for (const char* log : kLogs) {
        if (isPresent(databasePath + QLatin1String(log)))
            return true;
    }
    return false;
}

namespace {

// Gives the companions that moved from one name to the other their first name
// back.
void moveBack(const QString& databasePath, const QString& aside, const QList<const char*>& moved)
{
    for (const char* companion : moved)
        placeUnlessTaken(aside + QLatin1String(companion), databasePath + QLatin1String(companion));
}

// Moves the database and its companions to aside, the companions first: until
// the database itself has moved, everything can go back. Companions left
// without their database move alone. EEXIST when a name at aside was taken
// after all.
bool moveTogether(const QString& databasePath, const QString& aside, int& failure)
{
    const bool withDatabase = isPresent(databasePath);
    QList<const char*> moved;
    for (const char* companion : kCompanions) {
        const QString from = databasePath + QLatin1String(companion);
        if (!isPresent(from))
            continue;
        if (!placeUnlessTaken(from, aside + QLatin1String(companion))) {
            failure = errno;
            moveBack(databasePath, aside, moved);
            return false;
        }
        moved << companion;
    }
    if (!withDatabase || placeUnlessTaken(databasePath, aside))
        return true;
    failure = errno;
    moveBack(databasePath, aside, moved);
    return false;
}

// What the user can find at aside: the database, or the log that moved
// without one.
QString keptName(const QString& aside)
{
    if (isPresent(aside))
        return aside;
    for (const char* companion : kCompanions)
        if (isPresent(aside + QLatin1String(companion)))
            return aside + QLatin1String(companion);
    return aside;
}

} // namespace

QString setAside(const QString& databasePath)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int attempt = 1;; ++attempt) {
        const QString candidate = databasePath + QStringLiteral(".damaged-") + stamp
            + (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString());
        bool taken = isPresent(candidate);
        for (const char* companion : kCompanions)
            taken = taken || isPresent(candidate + QLatin1String(companion));
        if (taken)
            continue;
        int failure = 0;
        if (moveTogether(databasePath, candidate, failure))
            return keptName(candidate);
        if (failure != EEXIST)
            return QString();
    }
}

int writeFailure(const QString& folder)
{
    static std::atomic<quint64> s_probes{0};
    // Enough for what SQLite writes when it opens a database: its
    // shared-memory index alone takes 32 KiB.
    static const QByteArray kBlock(64 * 1024, '\0');
    const QString probe = nearestExistingFolder(folder)
        + QStringLiteral("/.kx-write-probe-%1-%2").arg(QCoreApplication::applicationPid()).arg(++s_probes);
    const QByteArray name = QFile::encodeName(probe);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int failure = 0;
    qint64 done = 0;
    while (failure == 0 && done < kBlock.size()) {
        const ssize_t wrote = ::write(fd, kBlock.constData() + done, size_t(kBlock.size() - done));
        if (wrote > 0)
            done += wrote;
        else if (wrote < 0 && errno != EINTR)
            failure = errno;
    }
    if (failure == 0 && ::fsync(fd) != 0)
        failure = errno;
    ::close(fd);
    ::unlink(name.constData());
    return failure;
}

} // namespace UserFolder
} // namespace ostrel
