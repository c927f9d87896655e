#pragma once

#include <QString>

class FileDisplayWdt;
class FileTransferController;
class WorkReportSink;

// Transfer codes of an upload's end.
enum UploadCode {
    UploadCancelled = 1001,
    UploadDone = 1002,
    UploadPending = 1003, // added, or on its way
    UploadFailed = 1004,
    UploadPaused = 1005,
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
