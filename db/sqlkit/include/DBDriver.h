#pragma once

// What a database driver library exports: one C function "MakeDBFactory"
// that hands out the factory of connection objects.

namespace ostrel {

class DBImpl;
class IProperty;

// Owned by the driver; the system never deletes it.
class IDBFactory
{
public:
    // Called once right after MakeDBFactory; 0 means ready. The property
    // pointer is always null here: the connection gets its properties through
    // DBImpl::Open.
    virtual int Init(IProperty* property) = 0;
    // Called when the driver is unloaded, before Release.
    virtual void Uninit() = 0;
    // Descriptions of the driver (not used by the system).
    virtual const char* DriverName() const { return ""; }
    virtual const char* DriverVersion() const { return ""; }
    // A new connection object, or null.
    virtual DBImpl* CreateDBImpl() = 0;
    // Last call; the factory is not used afterwards.
    virtual void Release() = 0;

protected:
    virtual ~IDBFactory() = default;
};

using MakeDBFactoryFunction = IDBFactory* (*)();

} // namespace ostrel

#define KX_DB_FACTORY_EXPORT extern "C" __attribute__((visibility("default")))
