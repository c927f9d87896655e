/*
 * Receives the progress and finish reports of one file transfer and turns them into updates of its
 * own FileInfo copy, handed to the update callback. Reports come in through response and finished
 * and are passed on as signals to response_l and finished_l. On a successful upload the finish
 * also registers the file with the cloud service, and a successful FileOpen download is opened.
 * After the finish the sink releases its controller and deletes itself.
 */
#include "details/FileTransferSinkImpl.h"

#include "details/CloudDocViewLog.h"
#include "FileShell.h"

#include "FileOpener.h"
#include "ICloudDocService.h"
#include "VQMessageBox.h"

#include <QFile>

FileTransferSinkImpl::FileTransferSinkImpl(const FileInfo& info, UpdateCallback update, RegisterCallback registered)
    : m_info(info)
    , m_update(std::move(update))
    , m_registered(std::move(registered))
{
    // The signals are connected to this object's own slots, so when response or finished is called
    // on another thread, Qt queues the work to the thread this object lives in.
    connect(this, &FileTransferSinkImpl::responseReported, this, &FileTransferSinkImpl::response_l);
    connect(this, &FileTransferSinkImpl::finishReported, this, &FileTransferSinkImpl::finished_l);
}

void FileTransferSinkImpl::setController(FileTransferController* controller)
{
    // Kept only until the finish, which releases it once and forgets it.
    m_controller = controller;
}

void FileTransferSinkImpl::response(qint64 done, qint64 total)
{
    emit responseReported(done, total);
}

void FileTransferSinkImpl::finished(int code, const QString& uploadId)
{
    emit finishReported(code, uploadId);
}

void FileTransferSinkImpl::response_l(qlonglong currentBytes, qlonglong)
{
    // With m_lastReported at 400 and a report of 1000, a download adds 600 to fileTransTotalSize,
    // while an upload sets it to 1000.
    const qint64 delta = currentBytes - m_lastReported;
    // An upload reports the bytes of the file done; a download those of its
    // current request, which starts from 0 again after a resume.
    if (m_info.fileOperator == FileUpload)
        m_info.fileTransTotalSize = currentBytes;
    else
        m_info.fileTransTotalSize += delta;
    m_lastReported = currentBytes;

    // Every progress report marks the transfer running and rebuilds its status text from the new
    // byte count.
    m_info.status = m_info.progressText();
    if (m_update) {
        m_info.transStatus = TransRunning;
        m_update(m_info);
    }
}

// The code is compared with the TransDone and TransPaused states; any other value counts as a
// failure.
void FileTransferSinkImpl::finished_l(int error, QString uploadId)
{
    QString text;
    FileTransStatus state = TransFailed;
    if (error == TransDone) {
        state = TransDone;
        text = QStringLiteral("已完成");
        if (m_info.fileOperator == FileUpload) {
            // Copied so that the lambda does not rely on this object, which schedules its own
            // deletion at the end of this method.
            RegisterCallback registered = m_registered;
            const bool accepted = uploadCloudService(
                [registered](DVNFileInfo* file) {
                    if (registered && file)
                        registered(*file);
                },
                m_info.savePath, m_info.prjId);
            // If the service rejects the registration, a finished upload is shown as failed.
            if (!accepted) {
                qCDebug(lcCloudDocView) << "the backend did not register the upload of" << m_info.fileName;
                state = TransFailed;
                text = QStringLiteral("传输失败!");
            }
        }
    } else if (error == TransPaused) {
        state = TransPaused;
        text = QStringLiteral("已暂停");
    } else {
        text = QStringLiteral("传输失败!");
    }

    // Only FileOpen transfers are opened; other finished downloads are just reported.
    if (error == TransDone && m_info.fileOperator == FileOpen)
        openDownloadedFile();

    if (m_update) {
        m_info.uploadId = uploadId;
        m_info.status = text;
        m_info.transStatus = state;
        m_update(m_info);
    }
    // Cleared after the release so the controller is released only once; the sink then frees
    // itself through the event loop, so each sink serves one transfer.
    if (m_controller)
        m_controller->release();
    m_controller = nullptr;
    deleteLater();
}

// The file came from the server: it is never made executable, and a type that
// runs code is refused like one no program opens.
void FileTransferSinkImpl::openDownloadedFile()
{
    QFile file(m_info.savePath);
    // All four execute bits are cleared; the file's other permissions stay as they were.
    const QFile::Permissions executable = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    if (file.permissions() & executable)
        file.setPermissions(file.permissions() & ~executable);
    // A refused file and a file the shell fails to open both end up at the unsupported-format box;
    // only a successful open returns early.
    if (FileOpener::runsCode(m_info.savePath)) {
        qCDebug(lcCloudDocView) << "not opening a file that runs code:" << m_info.savePath;
    } else if (FileShell::instance().open(m_info.savePath)) {
        return;
    }
    VQMessageBox box(QStringLiteral("不支持的文件格式!"), QStringLiteral("确定"), nullptr);
    box.exec();
}
