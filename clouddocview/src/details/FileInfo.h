#pragma once

#include "CloudDocViewGlobal.h"

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// What a transfer does.
enum FileOperator : int {
    FileOpen = 1,     // download into the temporary folder, then open
    FileDownload = 2,
    FileUpload = 4,
};

// A transfer's state. 1001, 1002, 1004 and 1005 are also the finish codes of
// the transfer interfaces; 1001 only ever arrives as a finish code.
enum FileTransStatus : int {
    TransCancelled = 1001,
    TransDone = 1002,
    TransRunning = 1003,
    TransFailed = 1004,
    TransPaused = 1005,
    TransGone = 1006,    // the downloaded file is no longer on disk
    TransWaiting = 1007, // an upload waiting for a free slot
};

// One upload or download of the cloud file browser: the transfer list keeps
// one per row, and each row widget and transfer sink works on its own copy.
struct CLOUDDOCVIEW_TEST_EXPORT FileInfo
{
    QString uid;        // the signed-in user who started it
    QString id;         // the transfer's own id ("{uuid}"); empty for opens
    QString fileName;
    QString fileId;     // the cloud file's id (downloads)
    QString savePath;   // download target, or upload source
    QString url;        // the cloud file's key (downloads)
    FileOperator fileOperator = FileOperator(0);
    QString prjId;
    QString prjName;
    qint64 fileSize = 0;           // bytes
    qint64 fileTransTotalSize = 0; // bytes moved so far, across pauses
    QString status;                // the text shown: "0", progress, or a result
    FileTransStatus transStatus = FileTransStatus(0);
    QString uploadId;   // what the last finish report carried
    QString failReason; // why an upload was refused before it started

    bool hasId(const QString& transferId) const { return id == transferId; }
    bool hasState(int state) const { return transStatus == state; }
    // A transfer that failed on its way (not one refused before it started)
    // can be started again: an upload continues with the parts the store
    // kept, a download starts over.
    bool canStartAgain() const
    {
        return transStatus == TransFailed && failReason.isEmpty()
               && (fileOperator == FileUpload || fileOperator == FileDownload);
    }
    // The progress shown while it runs: the share moved, in percent, with two
    // decimals ("37.25").
    QString progressText() const
    {
        const float percent = fileSize > 0 ? float(fileTransTotalSize) * 100 / float(fileSize) : 0;
        return QString::number(percent, 'f', 2);
    }
    // Same state and same direction.
    bool operator==(const FileInfo& other) const
    {
        return transStatus == other.transStatus && fileOperator == other.fileOperator;
    }
};

Q_DECLARE_METATYPE(FileInfo)
Q_DECLARE_METATYPE(FileOperator)
Q_DECLARE_METATYPE(FileTransStatus)
