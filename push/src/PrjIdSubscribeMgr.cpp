/*
 * Keeps the subscribed ids under a read-write lock. appendAllTo adds every id as a string argument
 * of the request.
 */
#include "details/PrjIdSubscribeMgr.h"

#include "HXRClient.h"

void PrjIdSubscribeMgr::add(const QString& id)
{
    QWriteLocker lock(&m_lock);
    m_ids.insert(id);
}

void PrjIdSubscribeMgr::remove(const QString& id)
{
    QWriteLocker lock(&m_lock);
    m_ids.erase(id);
}

void PrjIdSubscribeMgr::appendAllTo(pb_hxr_req_helper& request) const
{
    QReadLocker lock(&m_lock);
    for (const QString& id : m_ids)
        request.addArgs_s(id);
}
