#pragma once

#include "details/ProjectStoreLog.h"
#include "details/SessionTransaction.h"
#include "details/SharedSession.h"

#include <QList>

#include <exception>
#include <utility>

// The local record operations of a storager of records T (implementing the
// storager interface I) over the shared connection. Table, keys and columns
// come from each record's row view, so one template serves every kind.
template <class T, class I>
class DataStoragerBase : public I
{
public:
    explicit DataStoragerBase(SharedSession session) : m_session(std::move(session)) {}

    // Inserts the record's row (every column the record holds).
    bool create(T* record) override
    {
        if (!record)
            return false;
        SessionLock lock;
        return m_session->create(*record->ormObject()) == 0;
    }

    // Deletes the row with the record's key.
    bool remove(T* record) override
    {
        if (!record)
            return false;
        SessionLock lock;
        return m_session->del(*record->ormObject()) == 0;
    }

    // Writes the record's row whole, replacing the stored one with its key.
    bool update(T* record) override
    {
        if (!record)
            return false;
        SessionLock lock;
        return m_session->update(*record->ormObject()) == 0;
    }

    // Writes every record in one transaction (a savepoint inside a write
    // group), replacing rows with the same key. A failure rolls the whole list
    // back and is logged.
    void saveList(const QList<T*>& records) override
    {
        QList<const ostrel::IORMObejct*> rows;
        for (T* record : records) {
            if (record)
                rows.append(record->ormObject());
        }
        if (rows.isEmpty())
            return;
        try {
            SessionTransaction transaction;
            m_session->insertRows_e(rows, true);
            transaction.commit();
        } catch (const std::exception& error) {
            qCDebug(lcProjectStore, "saveList failed , %s", error.what());
        }
    }

protected:
    const SharedSession& session() const { return m_session; }

private:
    SharedSession m_session;
};
