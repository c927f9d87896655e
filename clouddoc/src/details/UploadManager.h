#pragma once

#include "details/UploadRequest.h"

#include <QByteArray>

#include <atomic>

class FileTransferController;
class FileTransferSink;

// The uploads of the process. Made on the first upload start; sets up the
// transfer library, the XML parser and the portable runtime once for the
// process and takes them down at its end, unless an upload thread still runs.
class UploadManager
{
public:
    static UploadManager& instance();

    // Starts an upload thread and returns its controller at once.
    FileTransferController* start(const UploadRequest& request, FileTransferSink* sink);

    // Aborts a multipart upload on a thread of its own; returns at once. An
    // empty key is named there from the file at localPath (fileObjectKey());
    // nothing is sent when that cannot be read.
    void abortLater(const QByteArray& key, const QByteArray& uploadId, const QString& localPath = QString());

    bool isReady() const { return m_ready; }
    // Upload threads count themselves in and out.
    void threadStarted() { ++m_runningThreads; }
    void threadEnded() { --m_runningThreads; }

private:
    UploadManager();
    ~UploadManager();

    bool m_ready = false;
    std::atomic<int> m_runningThreads{0};
};
