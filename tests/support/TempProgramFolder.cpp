#include "TempProgramFolder.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

TempProgramFolder::TempProgramFolder()
    : m_dir(QDir(QDir::tempPath()).filePath(QStringLiteral("kx-program-XXXXXX")))
{
    const QString where = m_dir.path();
    if (!m_dir.isValid() || where.isEmpty() || !QDir::isAbsolutePath(where)
        || !where.startsWith(QDir::tempPath() + QLatin1Char('/'))) {
        std::fprintf(stderr, "TempProgramFolder: cannot create a temporary folder\n");
        std::abort();
    }
    QDir root(where);
    for (const char* sub : {"config", "DBDrivers", "UserData", "language", "qss", "log"})
        root.mkpath(QString::fromLatin1(sub));
    ProgramFolder::setPath(where);
}

TempProgramFolder::~TempProgramFolder()
{
    ProgramFolder::setPath(QString());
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
    QFile::remove(target);
    return QFile::copy(source, target);
}

QString TempProgramFolder::buildProgramFolder()
{
    const QByteArray binary = qgetenv("KX_TEST_BINARY_DIR");
    if (!binary.isEmpty())
        return QDir(QString::fromLocal8Bit(binary)).filePath(QStringLiteral("bin"));
    // Test programs live in <build>/tests/bin.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QDir::cleanPath(QDir(QFileInfo(self).absolutePath()).filePath(QStringLiteral("../../bin")));
}
