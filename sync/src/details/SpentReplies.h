#pragma once

#include "DVNSyncServiceGlobal.h"

#include <google/protobuf/repeated_field.h>

#include <memory>
#include <mutex>
#include <vector>

// Reply items the sync is done with, freed on the thread that receives the
// replies rather than by the data-store thread, which every sync waits on:
// that thread parsed them, so its allocator takes them back without the lock
// a free from another thread costs. The transport's thread frees what was put
// each time a posted reply arrives; the data-store thread frees the rest when
// it has nothing queued; what is left at exit is freed with the list itself.
// put() and drain() from any thread.
class DVNSYNC_TEST_EXPORT SpentReplies
{
public:
    // Takes the items (the list is left empty) to be freed by a later drain().
    template <class T>
    static void put(google::protobuf::RepeatedPtrField<T>& items)
    {
        if (items.empty())
            return;
        auto spent = std::make_unique<Holder<google::protobuf::RepeatedPtrField<T>>>();
        spent->value.Swap(&items);
        instance().add(std::move(spent));
    }

    // Frees, on the calling thread, everything put so far.
    static void drain();
    // How many lists wait to be freed.
    static size_t waiting();

private:
    struct Spent
    {
        virtual ~Spent() = default;
    };
    template <class V>
    struct Holder final : Spent
    {
        V value;
    };

    static SpentReplies& instance();
    void add(std::unique_ptr<Spent> spent);

    std::mutex m_mutex;
    std::vector<std::unique_ptr<Spent>> m_spent;
};
