#pragma once

#include "ContactBookGlobal.h"
#include "IBase.h"
#include "ORMObject.h"

#include <iterator>
#include <stdexcept>

namespace google {
namespace protobuf {
class Message;
}
} // namespace google

// The base of every record a data library hands out (address book, projects,
// plans, tasks): a row of the local database (reached through ormObject())
// seen through a typed interface.
class CONTACTBOOK_EXPORT IDVNData : public IBase
{
public:
    virtual const ostrel::IORMObejct* ormObject() const = 0;
    virtual ostrel::IORMObejct* ormObject() = 0;
    // A new object of the same class with a copy of the column map (members
    // that are not columns are not copied); the caller releases it. Records
    // that cannot be copied throw std::exception ("un implement restore").
    virtual IDVNData* restore() const = 0;
    // Replaces this object's column map by a copy of the other's; columns only
    // this object had are gone afterwards.
    virtual void copyFrom(IDVNData* other) = 0;
    // Exchanges the column maps of the two objects (no values are copied).
    virtual void moveFrom(IDVNData* other) = 0;
    // Replaces the held snapshot by a fresh restore() and returns it (still
    // held by this object). Throws what restore() throws, then holds none.
    virtual IDVNData* snapshot() = 0;
    // Writes the columns changed since the snapshot into the message; with no
    // snapshot every column counts as changed. True when anything was written.
    virtual bool toChangedPb(google::protobuf::Message& message) = 0;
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

    IDVNData* restore() const override { throw std::runtime_error("un implement restore"); }

    void copyFrom(IDVNData* other) override
    {
        if (other && other != this)
            rMetaData() = other->ormObject()->rMetaData();
    }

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
        m_snapshot = restore();
        return m_snapshot;
    }

    bool toChangedPb(google::protobuf::Message& message) override
    {
        ostrel::ORMColumnMap changed = metaData();
        if (m_snapshot) {
            const ostrel::ORMColumnMap& before = m_snapshot->ormObject()->metaData();
            for (auto it = changed.begin(); it != changed.end();) {
                const auto old = before.constFind(it.key());
                const bool same =
                    old != before.constEnd() ? sameColumnValue(it.key(), old.value(), it.value()) : !it.value().isValid();
                it = same ? changed.erase(it) : std::next(it);
            }
        }
        if (!changed.isEmpty())
            ostrel::ORMObejctBase::toPb(changed, message);
        const bool extra = toPbExtra(m_snapshot, message);
        return !changed.isEmpty() || extra;
    }

protected:
    // Lets a record class write what the column copy cannot; called by
    // toChangedPb() after the changed columns. The snapshot may be null.
    virtual bool toPbExtra(IDVNData* snapshot, google::protobuf::Message& message) { return false; }

    // Whether a column still holds what the snapshot held; a record class may
    // let a column tolerate differences that are no change to it.
    virtual bool sameColumnValue(const QString& column, const QVariant& before, const QVariant& now) const
    {
        return before == now;
    }

    // The value under the name converted to T; throws std::exception when the
    // column is absent (for columns every record of the kind must carry).
    template <class T>
    T getValueStrict_T(const QString& name) const
    {
        QVariant value;
        if (!getValue(name, value))
            throw std::runtime_error("cann't find key");
        return value.value<T>();
    }

private:
    IDVNData* m_snapshot = nullptr;
};
