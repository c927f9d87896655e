#pragma once

#include "CloudDocServiceGlobal.h"

#include <QString>

#include <mutex>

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

    QString uploadId(const QString& group);
    // The object key kept with the group's id; empty when none was kept.
    QString objectKey(const QString& group);
    // Keeps uploadId and the objectKey it belongs to (empty before the store
    // has given an id) under group.
    void setUploadId(const QString& group, const QString& uploadId, const QString& objectKey);
    // Forgets the group's id (its upload has ended at the store).
    void remove(const QString& group);

private:
    TransferConfig() = default;
    QString entry(const QString& group, const QString& name);

    std::mutex m_lock;
};
