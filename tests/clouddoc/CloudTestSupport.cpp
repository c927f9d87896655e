/*
 * Test helpers for cloud uploads. UploadSink records progress and completion reports under one
 * mutex, so another thread can block in waitFinished until the first finished call arrives.
 * writeBytes and makeSparseFile prepare files on disk. LogCapture installs a Qt message handler
 * that collects each message with its category into a shared list until the capture is destroyed.
 */
#include "CloudTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStringList>

#include <chrono>

void UploadSink::response(qint64 done, qint64 total)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_progress.append({done, total});
    }
    // onResponse runs after the lock is released, so a callback can call the sink's getters
    // without deadlocking on the non-recursive mutex.
    if (onResponse)
        onResponse();
}

// The waiter can only return once the lock is given up, after which nothing
// here touches the sink again.
void UploadSink::finished(int code, const QString& uploadId)
{
    // Like onResponse, this callback runs before the lock is taken, so it may safely call the
    // locked getters.
    if (onFinished)
        onFinished();
    std::lock_guard<std::mutex> guard(m_lock);
    m_codes.append(code);
    m_uploadId = uploadId;
    m_done.notify_all();
}

bool UploadSink::waitFinished(int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The predicate ignores spurious wakeups and returns at once if a finish came before the wait.
    // The call returns false on timeout.
    return m_done.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return !m_codes.isEmpty(); });
}

int UploadSink::code() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns -1 until a finish arrives. Only the first code is reported, though finishedCount
    // still counts any later ones.
    return m_codes.value(0, -1);
}

QString UploadSink::uploadId() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_uploadId;
}

QList<QPair<qint64, qint64>> UploadSink::progress() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_progress;
}

int UploadSink::finishedCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_codes.size();
}

bool writeBytes(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

bool makeSparseFile(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Resizing extends the file to the requested size without writing any data, so large test
    // files are cheap to create.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.resize(size);
}

namespace {

QMutex g_logLock;
QStringList g_log;
QtMessageHandler g_previous = nullptr;

} // namespace

LogCapture::LogCapture()
{
    QMutexLocker guard(&g_logLock);
    g_log.clear();
    // The previous handler is kept so the destructor can put it back.
    g_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(g_previous);
}

QString LogCapture::text() const
{
    QMutexLocker guard(&g_logLock);
    return g_log.join(QLatin1Char('\n'));
}

void LogCapture::handler(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    QMutexLocker guard(&g_logLock);
    // A message with no category gets an empty prefix, so every entry is its category, a space,
    // then the message.
    g_log.append(QString::fromLatin1(context.category ? context.category : "") + QLatin1Char(' ') + message);
}
