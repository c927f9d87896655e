// The library's one export: MakeDBFactory hands out a new factory each time
// (each connection loads the driver and releases its factory on close).
#include "DBDriver.h"
#include "SqliteConnection.h"
#include "SqliteDriver.h"

#include <sqlite3.h>

namespace ostrel {
namespace sqlite {

namespace {

class SqliteFactory final : public IDBFactory
{
public:
    // The property object is always null here; connections get theirs
    // through DBImpl::Open.
    int Init(IProperty*) override
    {
        const int rc = sqlite3_initialize();
        return rc == SQLITE_OK ? 0 : driverCode(rc);
    }
    void Uninit() override {}
    const char* DriverName() const override { return "sqlite"; }
    const char* DriverVersion() const override { return sqlite3_libversion(); }
    DBImpl* CreateDBImpl() override { return SqliteConnection::Create(); }
    void Release() override { delete this; }

private:
    ~SqliteFactory() override = default;
};

} // namespace
} // namespace sqlite
} // namespace ostrel

KX_DB_FACTORY_EXPORT ostrel::IDBFactory* MakeDBFactory()
{
    return new ostrel::sqlite::SqliteFactory();
}
