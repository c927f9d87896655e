#pragma once

#include "FileTransfer.h"

#include <QString>

class FileDisplayWdt;
class FileTransferController;
class WorkReportSink;

// An upload's state: the transfer's own codes, under the names the forms use.
enum UploadCode : int {
    UploadCancelled = TransferCancelled,
    UploadDone = TransferSucceeded,
    UploadPending = TransferRunning, // added, or on its way
    UploadFailed = TransferFailed,
    UploadPaused = TransferPaused,
};

// One attached file of a form and its upload.
struct UploadRecord
{
    FileTransferController* controller = nullptr; // while the upload runs
    QString path;                                 // the local file (a stored attachment: its name)
    int code = UploadPending;
    FileDisplayWdt* tile = nullptr;
    WorkReportSink* sink = nullptr; // of the last upload
};
