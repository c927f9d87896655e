#pragma once

#include "CloudDocViewGlobal.h"
#include "details/FileInfo.h"

#include "DVNFileInfo.h"
#include "FileTransfer.h"

#include <QObject>

#include <functional>

// Follows one transfer of the browser. The transfer may report from any
// thread (uploads from their own); the reports travel as signals to this
// object's thread, the user-interface thread, where the sink keeps its copy of
// the record, works out the progress text and the end state, registers a
// finished upload with the backend, opens a file downloaded for opening, and
// hands its copy to the update callback. After the finish it releases the
// transfer and deletes itself.
class CLOUDDOCVIEW_TEST_EXPORT FileTransferSinkImpl : public QObject, public FileTransferSink
{
    Q_OBJECT
public:
    using UpdateCallback = std::function<void(FileInfo& info)>;
    using RegisterCallback = std::function<void(DVNFileInfo& file)>;

    FileTransferSinkImpl(const FileInfo& info, UpdateCallback update, RegisterCallback registered);

    // The handle the transfer's start returned; released after the finish.
    void setController(FileTransferController* controller);

    // FileTransferSink, from any thread.
    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

signals:
    void responseReported(qlonglong currentBytes, qlonglong totalBytes);
    void finishReported(int error, QString uploadId);

private slots:
    void response_l(qlonglong currentBytes, qlonglong totalBytes);
    void finished_l(int error, QString uploadId);

private:
    void openDownloadedFile();

    FileInfo m_info;
    UpdateCallback m_update;
    RegisterCallback m_registered;
    FileTransferController* m_controller = nullptr;
    qint64 m_lastReported = 0;
};
