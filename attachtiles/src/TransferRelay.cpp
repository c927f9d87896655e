/*
 * Forwards download reports to a follower until detached, and deletes itself when the download
 * finishes.
 */
#include "details/TransferRelay.h"

TransferRelay::TransferRelay(FileTransferSink* follower)
    : m_follower(follower)
{
}

void TransferRelay::detach()
{
    m_follower = nullptr;
}

void TransferRelay::response(qint64 done, qint64 total)
{
    if (m_follower)
        m_follower->response(done, total);
}

void TransferRelay::finished(int code, const QString& uploadId)
{
    // Read before delete this, as the field goes with the object.
    FileTransferSink* follower = m_follower;
    delete this;
    if (follower)
        follower->finished(code, uploadId);
}
