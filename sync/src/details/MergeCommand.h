#pragma once

#include "details/IDBCommand.h"
#include "details/SyncLog.h"

#include "ORMSession.h"

#include <google/protobuf/repeated_field.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

// Reconciles a list the backend sent with the user's local rows: the local
// rows whose key the backend no longer sends are deleted, and every item the
// backend sent is written (changed or not). Keys are compared as byte
// strings. T is the backend's message of one item, Key its key's accessor.
//
// A merge whose rows all live on the data-store thread's connection runs in
// one transaction there (kOwnConnection): a failing statement rolls the whole
// merge back. A merge that writes through the project data layer's storagers
// (kStoragers) opens none there: its writes go through the storagers' own
// connection, which that transaction could not cover, and whose writes would
// wait on the lock an open transaction holds until they time out.
template <class T, const std::string& (T::*Key)() const>
class MergeCommand : public IDBCommand
{
public:
    using Items = google::protobuf::RepeatedPtrField<T>;
    using ItemRefs = std::vector<const T*>;

    static bool keyLess(const T* left, const T* right) { return (left->*Key)() < (right->*Key)(); }

    void execute(ostrel::ORMSession& database) override
    {
        Items local;
        try {
            if (!loadLocal(database, local))
                return;
        } catch (const std::exception& error) {
            qCDebug(lcSync, "%s", error.what());
            return;
        }
        std::sort(local.pointer_begin(), local.pointer_end(), &keyLess);

        ItemRefs vanished;
        std::set_difference(local.begin(), local.end(), m_serverItems.begin(), m_serverItems.end(),
                            AddressInserter(vanished),
                            [](const T& left, const T& right) { return keyLess(&left, &right); });
        mergeInTransaction(database, vanished);
    }

    const Items& serverItems() const { return m_serverItems; }

protected:
    enum TransactionScope { kOwnConnection, kStoragers };

    // Takes the list out of the reply (which is left empty) and sorts it by key.
    MergeCommand(Items* fromReply, TransactionScope scope) : m_scope(scope)
    {
        m_serverItems.Swap(fromReply);
        std::sort(m_serverItems.pointer_begin(), m_serverItems.pointer_end(), &keyLess);
    }

    // Deletes the local rows of the vanished items (their keys are set); may throw.
    virtual void removeVanished(ostrel::ORMSession& database, const ItemRefs& vanished) = 0;
    // Writes every server item; may throw.
    virtual void saveAll(ostrel::ORMSession& database, const Items& items) = 0;
    // Fills local with one item per local row, key set; false when the keys
    // cannot be read (nothing is merged then).
    virtual bool loadLocal(ostrel::ORMSession& database, Items& local) = 0;

private:
    // Collects the addresses of the items an algorithm writes out.
    struct AddressInserter
    {
        using iterator_category = std::output_iterator_tag;
        using value_type = void;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = void;

        explicit AddressInserter(ItemRefs& out) : out(&out) {}
        AddressInserter& operator=(const T& item)
        {
            out->push_back(&item);
            return *this;
        }
        AddressInserter& operator*() { return *this; }
        AddressInserter& operator++() { return *this; }
        AddressInserter& operator++(int) { return *this; }

        ItemRefs* out;
    };

    void mergeInTransaction(ostrel::ORMSession& database, const ItemRefs& vanished)
    {
        const bool ownTransaction = m_scope == kOwnConnection;
        bool begun = false;
        try {
            if (ownTransaction) {
                database.BeginTrans();
                begun = true;
            }
            if (!vanished.empty())
                removeVanished(database, vanished);
            saveAll(database, m_serverItems);
            if (ownTransaction)
                database.CommitTrans();
        } catch (const std::exception& error) {
            if (begun)
                database.RollBack();
            qCDebug(lcSync, "%s", error.what());
        }
    }

    Items m_serverItems;
    TransactionScope m_scope;
};
