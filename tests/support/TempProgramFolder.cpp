/*
 * Makes a throw-away program folder under the system temporary folder, creates its standard
 * subfolders and points ProgramFolder at it until the object dies. The file helpers resolve
 * relative names below that folder, and the copy helpers read the same names from the build's
 * program folder. That folder is found through KX_TEST_BINARY_DIR or from the running test's own
 * path. Clean-up walks the folder with nftw on paths captured as std::string, so it does not need
 * Qt.
 */
#include "TempProgramFolder.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <unistd.h>

namespace {

// Callback for nftw: remove() deletes a file or an empty folder, and a nonzero return stops the
// walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return ::remove(path);
}

// True when folder is a strict sub-folder of root, in plain byte terms.
bool isBelow(const std::string& folder, const std::string& root)
{
    // With root "/tmp" and folder "/tmp/kx-program-ab12cd", the size, prefix, separator and "/.."
    // checks all pass; "/tmp" itself, "/tmpx/a" and any path holding "/.." fail.
    return !root.empty() && root[0] == '/' && folder.size() > root.size() + 1
        && folder.compare(0, root.size(), root) == 0 && folder[root.size()] == '/'
        && folder.find("/..") == std::string::npos;
}

} // namespace

TempProgramFolder::TempProgramFolder()
    : m_dir(QDir(QDir::tempPath()).filePath(QStringLiteral("kx-program-XXXXXX")))
{
    const QString where = m_dir.path();
    // A folder that is missing, relative or outside the temporary folder would make the
    // destructor's removal act elsewhere, so it aborts instead.
    if (!m_dir.isValid() || where.isEmpty() || !QDir::isAbsolutePath(where)
        || !where.startsWith(QDir::tempPath() + QLatin1Char('/'))) {
        std::fprintf(stderr, "TempProgramFolder: cannot create a temporary folder\n");
        std::abort();
    }
    // Removal is ours, not QTemporaryDir's: see the class comment.
    m_dir.setAutoRemove(false);
    // Both paths are kept as std::string so the destructor can check and remove without asking Qt.
    m_tempRoot = QDir::tempPath().toStdString();
    m_removeOnExit = where.toStdString();
    QDir root(where);
    for (const char* sub : {"config", "DBDrivers", "UserData", "language", "qss", "log"})
        root.mkpath(QString::fromLatin1(sub));
    ProgramFolder::setPath(where);
}

TempProgramFolder::~TempProgramFolder()
{
    // Cleared first, so no library resolves a path into the folder while it is being deleted.
    ProgramFolder::setPath(QString());
    // FTW_DEPTH visits contents before their folder, so each folder is empty when it is removed;
    // FTW_PHYS removes symbolic links themselves rather than following them.
    if (isBelow(m_removeOnExit, m_tempRoot))
        ::nftw(m_removeOnExit.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

QString TempProgramFolder::filePath(const QString& relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

bool TempProgramFolder::writeFile(const QString& relative, const QByteArray& contents) const
{
    const QString target = filePath(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(contents) == contents.size();
}

bool TempProgramFolder::copyFromBuild(const QString& relative) const
{
    const QString source = QDir(buildProgramFolder()).filePath(relative);
    const QString target = filePath(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite an existing target, so the old copy goes first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

bool TempProgramFolder::copyFolderFromBuild(const QString& relative) const
{
    const QDir build(buildProgramFolder());
    if (!QFileInfo(build.filePath(relative)).isDir())
        return false;
    QDirIterator files(build.filePath(relative), QDir::Files, QDirIterator::Subdirectories);
    bool copied = true;
    while (files.hasNext())
        copied = copyFromBuild(build.relativeFilePath(files.next())) && copied;
    return copied;
}

QString TempProgramFolder::buildProgramFolder()
{
    const QByteArray binary = qgetenv("KX_TEST_BINARY_DIR");
    if (!binary.isEmpty())
        return QDir(QString::fromLocal8Bit(binary)).filePath(QStringLiteral("bin"));
    // Test programs live in <build>/tests/bin.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // A test at /b/tests/bin/t gives /b/tests/bin/../../bin, cleaned to /b/bin.
    return QDir::cleanPath(QDir(QFileInfo(self).absolutePath()).filePath(QStringLiteral("../../bin")));
}
