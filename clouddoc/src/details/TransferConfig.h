#pragma once

#include "CloudDocServiceGlobal.h"

#include <QByteArray>
#include <QString>

#include <mutex>

// What one group keeps: the upload id and the object key it belongs to
// (either empty when none was kept).
struct CLOUDDOC_TEST_EXPORT KeptUpload
{
    QString uploadId;
    QString objectKey;

    // The kept key (UTF-8) when an abort may name it: one of the shape of our
    // file keys (isFileObjectKey()), for the file can be changed or damaged
    // outside the program. Empty, and a damaged key logged, otherwise.
    QByteArray keyToAbort() const;
};

// The upload ids kept for resuming: "<program folder>/transferConfig", one
// group per resume group name with the key "uploadId", and beside it
// "objectKey", the key the upload stores its object under (so that it can be
// given up without its file; groups kept by older versions lack it, and they
// read "uploadId" alone). One holder per process; reads and writes take its
// lock, and every write reaches the disk before it returns. An empty group
// name reads as nothing kept and writes nothing.
class CLOUDDOC_TEST_EXPORT TransferConfig
{
public:
    static TransferConfig& instance();

    // The group's id and key, read together.
    KeptUpload kept(const QString& group);
    // Keeps uploadId and the objectKey it belongs to (empty before the store
    // has given an id) under group.
    void setUploadId(const QString& group, const QString& uploadId, const QString& objectKey);
    // Forgets the group's id (its upload has ended at the store).
    void remove(const QString& group);

private:
    TransferConfig() = default;

    std::mutex m_lock;
};
