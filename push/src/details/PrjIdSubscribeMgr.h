#pragma once

#include <QReadWriteLock>
#include <QString>

#include <set>

class pb_hxr_req_helper;

// The subscribed ids of one subscription client, in order, shared between the
// caller's thread and the refresh.
class PrjIdSubscribeMgr
{
public:
    void add(const QString& id);
    void remove(const QString& id);
    // Adds every id, in order, as a string argument of request.
    void appendAllTo(pb_hxr_req_helper& request) const;

private:
    mutable QReadWriteLock m_lock;
    std::set<QString> m_ids;
};
