#pragma once

#include "FileTransfer.h"

#include <QFrame>
#include <QString>

#include <atomic>
#include <mutex>

class VQButton;
class VQLabel;

// The crash report form: asks whether to send the report of a crash to the
// developers. "发送崩溃报告" uploads the report file to the object store under
// "crash_log/pc/<yyyyMMdd>/<file name>" and deletes the file once the upload
// has ended, however it ended; then accept() is emitted. Declining stops an
// upload that runs and deletes the file too.
class BugReportDialog : public QFrame, public FileTransferSink
{
    Q_OBJECT
public:
    explicit BugReportDialog(QWidget* parent);
    // Waits for an upload that still runs.
    ~BugReportDialog() override;

    // The report file (in the dump folder).
    void setDumpPath(const QString& path);
    QString dumpPath() const { return m_dumpPath; }
    // The object key the report goes to today.
    QString objectKey() const;

    // The user does not want to send it (or closed the window).
    void decline();
    // "暂不上报"; its dialog rejects on it.
    VQButton* declineButton() const { return m_notReport; }

    // Upload progress and end; called on the upload's thread.
    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

signals:
    void accept();

public slots:
    void reportError();

private:
    void removeReport();

    VQLabel* m_header;
    VQLabel* m_tips;
    VQButton* m_notReport;
    VQButton* m_report;
    FileTransferController* m_upload = nullptr;
    QString m_dumpPath;
    std::mutex m_fileMutex; // the file is removed from the upload thread or ours
    std::atomic<bool> m_declined{false};
};
