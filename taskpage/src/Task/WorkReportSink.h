#pragma once

#include "FileTransfer.h"

#include <QObject>

#include <functional>

struct UploadRecord;

// The sink of one upload: the upload thread's calls arrive queued on the
// user-interface thread, where the record, its tile and the finish callback
// are touched.
class WorkReportSink : public QObject, public FileTransferSink
{
    Q_OBJECT
public:
    WorkReportSink(UploadRecord* record, std::function<void(int)> progress, std::function<void()> finish);

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

signals:
    // The transfer calls above, re-emitted (their own names are taken).
    void responded(qlonglong currentBytes, qlonglong totalBytes);
    void ended(int error, QString uploadId);

private slots:
    void response_l(qlonglong currentBytes, qlonglong totalBytes);
    void finished_l(int error, QString uploadId);

private:
    UploadRecord* m_record;
    std::function<void()> m_finish;
    std::function<void(int)> m_progress;
};
