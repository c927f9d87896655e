#pragma once

// Loads the database driver library named for an engine type in the program
// folder's DBDrivers/DBDrivers.ini ([Drivers] <type>=<file name>).

#include "SqlKitGlobal.h"

#include <QLibrary>
#include <QString>

#include <string>

namespace ostrel {

class DBCfg;
class IDBFactory;

// Result codes of DBDriverLoader::Init besides the driver's own.
enum DriverLoadCode {
    DriverLoadOk = 0,
    DriverNotNamed = 1,      // empty property text, or no driver for the engine type
    DriverNullFactory = 2,   // MakeDBFactory returned null
    DriverLoadFailed = 12,   // the library did not load
    DriverNoFactory = 13,    // the library has no MakeDBFactory
};

class SQLKIT_EXPORT DBDriverLoader
{
public:
    DBDriverLoader();
    ~DBDriverLoader();

    DBDriverLoader(const DBDriverLoader&) = delete;
    DBDriverLoader& operator=(const DBDriverLoader&) = delete;

    // Loads the driver for the property text; 0, a DriverLoadCode, or the
    // code of the factory's Init. A failure leaves the loader empty.
    int Init(const char* propertyText);
    // Releases what is loaded; safe when nothing is.
    void Unload();

    IDBFactory* Factory() const { return m_factory; }
    // The parsed property text (null until loaded).
    DBCfg* Property() const { return m_property; }

    // The driver file named for an engine type (empty when none).
    static QString FindDriverFile(const std::string& engineType);

private:
    int LoadDriver(const QString& file);

    IDBFactory* m_factory = nullptr;
    DBCfg* m_property = nullptr;
    QLibrary m_library;
};

} // namespace ostrel
