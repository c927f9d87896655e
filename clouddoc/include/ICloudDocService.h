#pragma once

#include "CloudDocServiceGlobal.h"
#include "DVNFileInfo.h"
#include "DownloadBounds.h"
#include "FileTransfer.h"
#include "IBase.h"

#include <QString>

#include <functional>
#include <vector>

// The cloud files of a project: list, delete, copy, cut and paste requests to
// the backend, downloads from the object store and the content host, uploads
// to the object store in parts (with pause, cancel and resume), and the
// registration of an uploaded file with the backend.
//
// Threads: the file-list callback runs on the backend connection's thread;
// downloads report to their sink on the thread that started them; uploads
// report on an upload thread of their own. Callers that touch widgets pass the
// data on through queued signals.
class CLOUDDOC_EXPORT ICloudDocService : public IBase
{
public:
    using FileListCallback = std::function<void(const std::vector<DVNFileInfo>& files, int code)>;
    // The record lives only during the call.
    using RegisterCallback = std::function<void(DVNFileInfo* file)>;

    // Posts the request for the project's file list; true when it was posted.
    // The callback gets the files and the reply's code (0 = success), also
    // when the backend refused.
    virtual bool enumFileInfos(FileListCallback callback) = 0;
    // Deletes one file and waits for the answer (at most 5000 ms): 0 deleted,
    // 2 refused (the user did not upload the file), otherwise the backend's or
    // the connection's code (-1234 no answer in time, -2345 no connection).
    virtual int deleteFiles(const QString& fileRef) = 0;
    // Every download below is bounded (DownloadBounds.h): one announced or
    // growing longer fails with 1004 and leaves no file, and so does one
    // whose answer holds other bytes than the file's (DVNHttp.h).
    //
    // Downloads the object under key into localPath, at most as long as any
    // file the system keeps; the transfer cannot be paused or cancelled.
    virtual void downloadFile(const QString& key, const QString& localPath, FileTransferSink* sink) = 0;
    virtual void reservedA() = 0;
    // Clipboard requests on the project's files; true when posted.
    virtual bool copy(const QString& arg) = 0;
    virtual bool cut(const QString& arg) = 0;
    virtual bool paste(const QString& arg) = 0;
    // Downloads a user's avatar picture in a size (0 small, 1 medium, 2 large,
    // otherwise the original), at most a picture's bound. localPath is
    // replaced by the avatar cache path of the user; a user id that is empty
    // or cannot name a file leaves it as it was, and the download fails
    // through the sink.
    virtual FileTransferController* downloadAvatar(const QString& userId, QString& localPath, int size,
                                                   FileTransferSink* sink) = 0;
    // Downloads the picture under key from the content host in a size (as
    // above), at most a picture's bound.
    virtual FileTransferController* downloadThumbnail(const QString& key, const QString& localPath, int size,
                                                      FileTransferSink* sink) = 0;
    // Resumable download of the object under key into localPath, of lengths:
    // at most the bound of the file's kind, or exactly the size its record
    // gives (DownloadBounds::ofRecord); a file of another length fails.
    virtual FileTransferController* complexDownloadFile(const QString& key, const QString& localPath,
                                                        FileTransferSink* sink,
                                                        const DownloadBounds::Lengths& lengths) = 0;
    virtual void reservedB() = 0;
    // Uploads localPath under fileObjectKey(localPath). A non-empty resumeGroup
    // continues the upload whose id was kept under that name, by
    // FileTransferController::pauseAndStore() or by an upload of that group
    // that failed after the store had begun it. info is not used.
    virtual FileTransferController* uploadFile(DVNFileInfo* info, const QString& localPath,
                                               const QString& resumeGroup, FileTransferSink* sink) = 0;
    // Tells the backend about an uploaded file (see uploadCloudService()).
    virtual bool registerUpload(RegisterCallback callback, const QString& localPath, QString projectId) = 0;
    // Uploads localPath as the user's avatar; never resumed.
    virtual FileTransferController* uploadAvatar(const QString& userId, const QString& localPath,
                                                 FileTransferSink* sink) = 0;
};

// How an upload's controller acts: pause() and pauseAndStore(group) end the
// upload after the part in flight with 1005 and its upload id (pauseAndStore
// also keeps the id under group for a later uploadFile() with that group);
// cancel() ends it after the part in flight with 1001, aborts it at the object
// store and waits for the upload thread; release() waits for the upload thread
// and frees the upload. From inside the sink's response() or finished(), which
// run on the upload thread, neither can wait: there cancel() only asks, and
// release() lets the upload run to its end by itself.

extern "C" {

// A new service; the caller gives it back with release(). Non-empty ids are
// the service's own and also become the process's current ones, which
// services created with empty ids use.
CLOUDDOC_EXPORT ICloudDocService* createCloudFileService(const QString& userId, const QString& projectId);

// Registers the uploaded file localPath with the backend as a file of
// projectId (its name, object key and size) and waits for the answer (at most
// 5000 ms). True when the backend accepted it and returned the file's record,
// which the callback has then received; false otherwise (also for a file that
// cannot be read or is 2 GiB or larger).
CLOUDDOC_EXPORT bool uploadCloudService(ICloudDocService::RegisterCallback callback, const QString& localPath, QString projectId);

// Uploads localPath under objectKey on a thread of its own; never resumed.
CLOUDDOC_EXPORT FileTransferController* kx_upload_file(const QString& localPath, const QString& objectKey, FileTransferSink* sink);

} // extern "C"

// Gives up the upload whose id pauseAndStore() kept under resumeGroup, the
// upload of localPath: forgets the group and returns at once; when the store
// had given an id, the upload is aborted at the object store on a thread of
// its own, under the key kept with the id. A group without a key an abort may
// name, none (kept by an older version) or one without the shape of
// fileObjectKey() (the file that keeps them can be damaged outside the
// program; such a key is logged), has its upload aborted under the key of
// localPath, read on that thread.
CLOUDDOC_EXPORT void giveUpKeptUpload(const QString& resumeGroup, const QString& localPath);

// The object key under which uploadFile() stores localPath: "file/", the MD5
// of the file's content in lower-case hexadecimal, then the name's tail from
// its last "." (the whole name when it has none). Empty when the file cannot
// be read. Files with the same content and tail share their object.
CLOUDDOC_EXPORT QString fileObjectKey(const QString& localPath);
