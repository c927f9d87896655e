#include "details/CloudServiceContext.h"

CloudServiceContext& CloudServiceContext::instance()
{
    static CloudServiceContext context;
    return context;
}

void CloudServiceContext::update(const QString& userId, const QString& projectId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!userId.isEmpty())
        m_userId = userId;
    if (!projectId.isEmpty())
        m_projectId = projectId;
}

QString CloudServiceContext::userId() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_userId;
}

QString CloudServiceContext::projectId() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_projectId;
}
