#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Never destroyed: objects that die during static destruction (test fixtures,
// exit hooks) may still call setPath() after ordinary statics are gone.
QMutex& lock()
{
    static QMutex* mutex = new QMutex;
    return *mutex;
}

QString& overridden()
{
    static QString* folder = new QString;
    return *folder;
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object yet (early start-up, plain test programs).
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return QFileInfo(self.symLinkTarget()).absolutePath();
}

QString normalized(const QString& folder)
{
    QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    while (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    return clean;
}

} // namespace

namespace ProgramFolder {

QString path()
{
    {
        QMutexLocker guard(&lock());
        if (!overridden().isEmpty())
            return overridden();
    }
    const QByteArray fromEnvironment = qgetenv("KX_PROGRAM_DIR");
    if (!fromEnvironment.isEmpty())
        return normalized(QString::fromLocal8Bit(fromEnvironment));
    return normalized(executableFolder());
}

void setPath(const QString& folder)
{
    QMutexLocker guard(&lock());
    overridden() = folder.isEmpty() ? QString() : normalized(folder);
}

} // namespace ProgramFolder
