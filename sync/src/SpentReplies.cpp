/*
 * A process-wide bin of spent objects: add queues them from any thread, drain destroys all that
 * are queued, and waiting counts them.
 */
#include "details/SpentReplies.h"

SpentReplies& SpentReplies::instance()
{
    static SpentReplies bin;
    return bin;
}

void SpentReplies::add(std::unique_ptr<Spent> spent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spent.push_back(std::move(spent));
}

void SpentReplies::drain()
{
    SpentReplies& bin = instance();
    std::vector<std::unique_ptr<Spent>> spent;
    {
        std::lock_guard<std::mutex> lock(bin.m_mutex);
        spent.swap(bin.m_spent);
    }
    // The swap empties the bin under the lock, and the destructors run afterwards without it, so a
    // destructor that calls add does not relock the mutex.
    spent.clear();  // outside the lock
}

size_t SpentReplies::waiting()
{
    SpentReplies& bin = instance();
    std::lock_guard<std::mutex> lock(bin.m_mutex);
    return bin.m_spent.size();
}
