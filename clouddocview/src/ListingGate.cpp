#include "details/ListingGate.h"

#include <QMetaObject>

ListingGate::ListingGate(QObject* receiver)
    : m_receiver(receiver)
{
}

quint64 ListingGate::newTicket()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return ++m_current;
}

bool ListingGate::isCurrent(quint64 ticket) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_receiver && ticket == m_current;
}

void ListingGate::close()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_receiver = nullptr;
}

void ListingGate::post(quint64 ticket, std::function<void()> deliver)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_receiver || ticket != m_current)
        return;
    // Held under the lock, so the receiver cannot be destroyed meanwhile; a
    // call queued to a receiver that is destroyed before it runs is dropped.
    QMetaObject::invokeMethod(m_receiver, std::move(deliver), Qt::QueuedConnection);
}
