#pragma once

#include "FileTransfer.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>

// Records what an upload reports from its own thread.
class UploadSink : public FileTransferSink
{
public:
    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

    // Waits (without an event loop) until finished() has been called.
    bool waitFinished(int timeoutMs = 15000);
    int code() const;
    QString uploadId() const;
    QList<QPair<qint64, qint64>> progress() const;
    int finishedCount() const;

    // Run on the upload thread inside response() (after it is recorded) and
    // inside finished() (before it is recorded).
    std::function<void()> onResponse;
    std::function<void()> onFinished;

private:
    mutable std::mutex m_lock;
    std::condition_variable m_done;
    QList<QPair<qint64, qint64>> m_progress;
    QList<int> m_codes;
    QString m_uploadId;
};

// Writes content to path (folders made); false on failure.
bool writeBytes(const QString& path, const QByteArray& content);
// A file of size bytes that takes no room on disk (folders made).
bool makeSparseFile(const QString& path, qint64 size);

// Collects the messages written to the log while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();

    QString text() const;

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message);
};
