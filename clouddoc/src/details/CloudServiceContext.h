#pragma once

#include <QString>

#include <mutex>

// The process's current user id and project id: whichever services were last
// created with non-empty ones. Services created with empty ids use them.
class CloudServiceContext
{
public:
    static CloudServiceContext& instance();

    // Non-empty values replace the current ones.
    void update(const QString& userId, const QString& projectId);
    QString userId() const;
    QString projectId() const;

private:
    CloudServiceContext() = default;

    mutable std::mutex m_lock;
    QString m_userId;
    QString m_projectId;
};
