#include "details/UploadControl.h"

#include "details/TransferConfig.h"

void UploadControl::publishUploadId(const QString& uploadId, const QByteArray& key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_uploadId = uploadId;
    m_keyOfId = key;
    if (m_ended)
        return;
    for (const QString& group : m_keptUnder)
        TransferConfig::instance().setUploadId(group, m_uploadId, QString::fromUtf8(m_keyOfId));
}

QString UploadControl::uploadId() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_uploadId;
}

void UploadControl::keepUploadId(const QString& group)
{
    if (group.isEmpty())
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_ended)
        return;
    TransferConfig::instance().setUploadId(group, m_uploadId, QString::fromUtf8(m_keyOfId));
    if (!m_keptUnder.contains(group))
        m_keptUnder.append(group);
}

void UploadControl::forgetUploadId(const QString& group)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_ended = true;
    forgetLocked(group);
}

void UploadControl::dropUnknownUploadId(const QString& group)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_uploadId.clear();
    m_keyOfId.clear();
    forgetLocked(group);
}

void UploadControl::markFinished(bool open, const QByteArray& key, const QString& group)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_finished = true;
        m_open = open;
        m_key = key;
        m_group = group;
    }
    m_finishedChanged.notify_all();
}

void UploadControl::waitUntilFinished()
{
    std::unique_lock<std::mutex> guard(m_lock);
    m_finishedChanged.wait(guard, [this] { return m_finished; });
}

bool UploadControl::takeOpenUpload(QByteArray& key, QByteArray& uploadId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_finished || !m_open || m_ended || m_uploadId.isEmpty() || m_key.isEmpty())
        return false;
    m_ended = true;
    forgetLocked(m_group);
    key = m_key;
    uploadId = m_uploadId.toUtf8();
    return true;
}

void UploadControl::forgetLocked(const QString& group)
{
    QStringList groups = m_keptUnder;
    if (!group.isEmpty() && !groups.contains(group))
        groups.append(group);
    for (const QString& name : groups)
        TransferConfig::instance().remove(name);
}
