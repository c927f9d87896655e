#pragma once

#include "IBase.h"
#include "ORMObject.h"

#include <iterator>
#include <stdexcept>

namespace google {
namespace protobuf {
class Message;
}
} // namespace google

// The base of every record a data library hands out: a row of the local
// database (reached through ormObject()) seen through a typed interface.
class IDVNData : public IBase
{
public:
    virtual const ostrel::IORMObejct* ormObject() const = 0;
    virtual ostrel::IORMObejct* ormObject() = 0;
    // A new object of the same class with a copy of the column map; the caller
    // releases it. Records that cannot be copied throw std::exception.
    virtual IDVNData* cloneData() const = 0;
    // Exchanges the column maps of the two objects (no values are copied).
    virtual void moveFrom(IDVNData* other) = 0;
    // Replaces the held snapshot by a fresh cloneData() and returns it (still
    // held by this object). Throws what cloneData() throws, then holds none.
    virtual IDVNData* snapshot() = 0;
    // Writes the columns changed since the snapshot into the message; with no
    // snapshot every column counts as changed. True when anything was written.
    virtual bool toPb(google::protobuf::Message& message) = 0;
};

// The common implementation of records over the object-relational row object.
// A record class X derives from KXDataBaseImpl<I> (I its interface), answers
// the table description and adds its getters and setters; factories create
// BaseImpl<X>.
template <class I>
class KXDataBaseImpl : public ostrel::ORMObejctBase, public I
{
public:
    KXDataBaseImpl() = default;
    KXDataBaseImpl(const KXDataBaseImpl&) = delete;
    KXDataBaseImpl& operator=(const KXDataBaseImpl&) = delete;

    ~KXDataBaseImpl() override
    {
        if (m_snapshot)
            m_snapshot->release();
    }

    void release() override { delete this; }

    const ostrel::IORMObejct* ormObject() const override { return this; }
    ostrel::IORMObejct* ormObject() override { return this; }

    IDVNData* cloneData() const override { throw std::runtime_error("un implement restore"); }

    void moveFrom(IDVNData* other) override
    {
        if (other && other != this)
            rMetaData().swap(other->ormObject()->rMetaData());
    }

    IDVNData* snapshot() override
    {
        if (m_snapshot) {
            m_snapshot->release();
            m_snapshot = nullptr;
        }
        m_snapshot = cloneData();
        return m_snapshot;
    }

    bool toPb(google::protobuf::Message& message) override
    {
        ostrel::ORMColumnMap changed = metaData();
        if (m_snapshot) {
            const ostrel::ORMColumnMap& before = m_snapshot->ormObject()->metaData();
            for (auto it = changed.begin(); it != changed.end();) {
                const auto old = before.constFind(it.key());
                const bool same = old != before.constEnd() ? old.value() == it.value() : !it.value().isValid();
                it = same ? changed.erase(it) : std::next(it);
            }
        }
        if (!changed.isEmpty())
            ostrel::ORMObejctBase::toPb(changed, message);
        const bool extra = toPbExtra(m_snapshot, message);
        return !changed.isEmpty() || extra;
    }

protected:
    // Lets a record class write what the column copy cannot; called by toPb()
    // after the changed columns. The snapshot may be null.
    virtual bool toPbExtra(IDVNData* snapshot, google::protobuf::Message& message) { return false; }

private:
    IDVNData* m_snapshot = nullptr;
};
