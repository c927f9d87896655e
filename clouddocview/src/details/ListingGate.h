#pragma once

#include <QObject>
#include <QtGlobal>

#include <functional>
#include <mutex>

// Hands file lists from the backend connection's thread to a receiver on the
// user-interface thread: a list is passed on only while the receiver lives,
// and only when it answers the receiver's latest request.
class ListingGate
{
public:
    explicit ListingGate(QObject* receiver);

    ListingGate(const ListingGate&) = delete;
    ListingGate& operator=(const ListingGate&) = delete;

    // User-interface thread: a new request; answers to earlier ones are
    // dropped from now on.
    quint64 newTicket();
    bool isCurrent(quint64 ticket) const;
    // The receiver is going away: everything is dropped.
    void close();

    // Any thread: runs deliver on the receiver's thread later, unless the
    // ticket is stale or the receiver is gone by then.
    void post(quint64 ticket, std::function<void()> deliver);

private:
    mutable std::mutex m_lock;
    QObject* m_receiver;
    quint64 m_current = 0;
};
