// A driver library for the pool's tests: its connections destroy the pool
// while they open, as another thread could between the pool's two locked steps.
#include "DBConnectionPool.h"
#include "DBDriver.h"
#include "DBImpl.h"

namespace {

using namespace ostrel;

class RaceConnection : public DBImpl
{
public:
    int Close() override { return 0; }
    int ExecuteSQL(const char*) override { return 0; }
    int ExecuteSQL(const char*, RecordImpl*& record) override
    {
        record = nullptr;
        return 1;
    }
    int CreateTable(const char*, const FieldProperty*, unsigned) override { return 1; }
    int EnumTables(DBStringArrayImpl&) override { return 0; }
    int BeginTrans() override { return 0; }
    int RollBack() override { return 0; }
    int CommitTrans() override { return 0; }
    const char* GetLastErr() override { return ""; }
    void Release() override { DBImpl::Release(); }
    IRSQLImpl* CreateIRSQL(const DBAutoPtr<IIRSqlData>&) override { return nullptr; }
    int DoOpen(const IProperty*) override
    {
        DBConnectionPool::Destroy();
        return 0;
    }
};

class RaceFactory : public IDBFactory
{
public:
    int Init(IProperty*) override { return 0; }
    void Uninit() override {}
    DBImpl* CreateDBImpl() override { return new RaceConnection; }
    void Release() override { delete this; }
};

} // namespace

KX_DB_FACTORY_EXPORT ostrel::IDBFactory* MakeDBFactory()
{
    return new RaceFactory;
}
