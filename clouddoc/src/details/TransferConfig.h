#pragma once

#include <QString>

#include <mutex>

// The upload ids kept for resuming: "<program folder>/transferConfig", one
// group per resume group name with the key "uploadId". One holder per
// process; reads and writes take its lock, and every write reaches the disk
// before it returns. An empty group name reads as no id and writes nothing.
class TransferConfig
{
public:
    static TransferConfig& instance();

    QString uploadId(const QString& group);
    void setUploadId(const QString& group, const QString& uploadId);
    // Forgets the group's id (its upload has ended at the store).
    void remove(const QString& group);

private:
    TransferConfig() = default;

    std::mutex m_lock;
};
