#pragma once

#include "details/UploadRequest.h"
#include "objectstore/ObjectStoreSettings.h"

#include <QByteArray>
#include <QString>

#include <memory>

class AprPool;
class FileTransferSink;
class ObjectStoreClient;
class UploadControl;

// How an upload ended: the code and upload id for the sink's finished(), and
// whether the multipart upload is to be aborted after it.
struct UploadEnd
{
    int code = 0;
    QString uploadId;
    bool abortAtStore = false;
};

// The steps of one upload on its thread: check the file, name the object,
// start or continue the multipart upload, send the parts the store does not
// hold yet (reporting each), then complete it once the store holds them all.
// Pause is looked at after each part; cancel before and after each part and
// it ends the request in flight. A cancelled upload always ends as cancelled.
// A kept upload that the store no longer knows, or one of the key the file had
// before it changed, is aborted at the store (as far as the store lets it: a
// refused abort is only logged), forgotten, and the upload starts afresh, once.
class UploadRun
{
public:
    UploadRun(const UploadRequest& request, UploadControl& control);
    ~UploadRun();

    UploadRun(const UploadRun&) = delete;
    UploadRun& operator=(const UploadRun&) = delete;

    // Runs to the end; calls the sink's response() only.
    UploadEnd run(FileTransferSink* sink);
    // Aborts the multipart upload (the kept one when the run ended before it
    // began its own); touches nothing but this run.
    void abortAtStore();
    // The key of the multipart upload held at the store (UTF-8): the kept
    // one's, or the object's once run() has named it.
    const QByteArray& keyAtStore() const { return m_uploadKey; }

private:
    // The upload id and key kept under the request's resume group, published
    // to the control.
    void readKeptUpload();
    UploadEnd failed(const char* step);
    UploadEnd failedAtStore(const char* step);
    UploadEnd cancelled();
    bool initiate();
    UploadEnd sendParts(FileTransferSink* sink, qint64 size, bool resumed);
    UploadEnd startAfresh(FileTransferSink* sink, qint64 size, const char* why, bool abortKept);
    void leaveKeptUpload();
    UploadEnd complete(int partCount);

    UploadRequest m_request;
    UploadControl& m_control;
    ObjectStoreSettings m_settings;
    QByteArray m_key;
    QByteArray m_uploadId;
    // The key m_uploadId was begun for: a kept one may be of the file before it changed.
    QByteArray m_uploadKey;
    std::unique_ptr<AprPool> m_pool;
    std::unique_ptr<ObjectStoreClient> m_client;
};

// Aborts the multipart upload uploadId of key at the configured store; blocks
// until the store has answered or the request's time is up.
void abortMultipartUpload(const QByteArray& key, const QByteArray& uploadId);
