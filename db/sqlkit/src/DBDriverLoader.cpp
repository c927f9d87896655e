#include "DBDriverLoader.h"

#include "DBDriver.h"
#include "DBProperty.h"
#include "ProgramFolder.h"
#include "SqlKeywords.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

namespace ostrel {

namespace {

QString driverFolder()
{
    return ProgramFolder::path() + QStringLiteral("/DBDrivers/");
}

// Every connection loads the driver library and unloads it when it closes,
// on whatever thread it lives. Qt's library loading is not safe against an
// unload of the same library on another thread (a load during the last
// user's unload gets the handle that is going away), so loading and
// unloading take turns. Never destroyed: loaders may unload during exit.
QMutex& libraryTurns()
{
    static QMutex* const mutex = new QMutex;
    return *mutex;
}

} // namespace

DBDriverLoader::DBDriverLoader() = default;

DBDriverLoader::~DBDriverLoader()
{
    Unload();
}

QString DBDriverLoader::FindDriverFile(const std::string& engineType)
{
    if (engineType.empty())
        return QString();
    QSettings list(driverFolder() + QStringLiteral("DBDrivers.ini"), QSettings::IniFormat);
    list.beginGroup(QLatin1String(PropertyKey::Drivers));
    return list.value(QString::fromUtf8(engineType.c_str())).toString();
}

int DBDriverLoader::Init(const char* propertyText)
{
    Unload();
    auto* property = new DBCfg();
    const int parsed = property->Parse(propertyText);
    if (parsed != 0) {
        delete property;
        return parsed;
    }
    const QString file = FindDriverFile(property->GetString(PropertyKey::Type, ""));
    if (file.isEmpty()) {
        delete property;
        return DriverNotNamed;
    }
    const int loaded = LoadDriver(file);
    if (loaded != 0) {
        delete property;
        return loaded;
    }
    m_property = property;
    return DriverLoadOk;
}

int DBDriverLoader::LoadDriver(const QString& file)
{
    m_library.setFileName(driverFolder() + file);
    bool loaded;
    MakeDBFactoryFunction make = nullptr;
    {
        QMutexLocker turn(&libraryTurns());
        loaded = m_library.load();
        if (loaded)
            make = reinterpret_cast<MakeDBFactoryFunction>(m_library.resolve("MakeDBFactory"));
    }
    if (!loaded) {
        Unload();
        return DriverLoadFailed;
    }
    if (!make) {
        Unload();
        return DriverNoFactory;
    }
    m_factory = make();
    if (!m_factory) {
        Unload();
        return DriverNullFactory;
    }
    // The properties are handed over only once loading succeeded, so the
    // factory always sees a null property object here.
    const int ready = m_factory->Init(m_property);
    if (ready != 0) {
        Unload();
        return ready;
    }
    return DriverLoadOk;
}

void DBDriverLoader::Unload()
{
    if (m_factory) {
        m_factory->Uninit();
        m_factory->Release();
        m_factory = nullptr;
    }
    delete m_property;
    m_property = nullptr;
    QMutexLocker turn(&libraryTurns());
    if (m_library.isLoaded())
        m_library.unload();
}

} // namespace ostrel
