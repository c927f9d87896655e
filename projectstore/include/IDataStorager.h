#pragma once

#include "HXRClient.h"
#include "ProjectStoreGlobal.h"

#include <QList>
#include <QString>

// The root of every storager that ProjectManager hands out. A storager keeps
// one kind of record locally, on the backend, or both.
class PROJECTSTORE_EXPORT IVestigialStorager
{
public:
    virtual ~IVestigialStorager() = default;
    // Prepares the storager for the signed-in user (a storager with a backend
    // part opens its client here); the default has nothing to do.
    virtual bool initialize(const QString& userId, ProgramState state) { return true; }
    virtual void unInitialize() {}
};

// The record operations every storager of records T offers. Records stay the
// caller's; failures are reported as false.
template <class T>
class IDataStorager : public IVestigialStorager
{
public:
    virtual bool create(T* record) = 0;
    virtual bool remove(T* record) = 0;
    virtual bool update(T* record) = 0;
    // Writes every record of the list, replacing stored rows with the same key.
    virtual void saveList(const QList<T*>& records) = 0;
};
