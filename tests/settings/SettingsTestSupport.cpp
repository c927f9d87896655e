#include "SettingsTestSupport.h"

#include "TempProgramFolder.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex capturedLock;
QStringList captured;
QtMessageHandler previousHandler = nullptr;

void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker guard(&capturedLock);
    captured.append(message);
}

} // namespace

void writeFixture(const TempProgramFolder& folder, const QString& relative, const QByteArray& contents)
{
    static int generation = 0;
    folder.writeFile(relative, contents);
    QFile file(folder.filePath(relative));
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::currentDateTime().addSecs(-1000 + ++generation),
                     QFileDevice::FileModificationTime);
}

QString fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

LogCapture::LogCapture()
{
    QMutexLocker guard(&capturedLock);
    captured.clear();
    previousHandler = qInstallMessageHandler(capture);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(previousHandler);
}

QStringList LogCapture::messages() const
{
    QMutexLocker guard(&capturedLock);
    return captured;
}
