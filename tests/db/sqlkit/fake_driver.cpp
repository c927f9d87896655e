// A driver library for the loader's tests. One source, built in several forms:
// FAKE_NO_EXPORT (no MakeDBFactory), FAKE_NULL_FACTORY (MakeDBFactory gives
// null), FAKE_INIT_CODE=<n> (the factory's Init returns n), FAKE_GATED_UNLOAD
// (unloading the library notes "Teardown" and then lasts until the file
// "<log>.go" exists, ten seconds at most). Every call is appended to the file
// named by KX_FAKE_DRIVER_LOG.
#include "DBDriver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#ifndef FAKE_INIT_CODE
#define FAKE_INIT_CODE 0
#endif

namespace {

void note(const char* what)
{
    const char* path = std::getenv("KX_FAKE_DRIVER_LOG");
    if (!path)
        return;
    if (FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, "%s\n", what);
        std::fclose(log);
    }
}

class FakeFactory : public ostrel::IDBFactory
{
public:
    int Init(ostrel::IProperty* property) override
    {
        note(property ? "Init(property)" : "Init(null)");
        return FAKE_INIT_CODE;
    }
    void Uninit() override { note("Uninit"); }
    ostrel::DBImpl* CreateDBImpl() override { return nullptr; }
    void Release() override
    {
        note("Release");
        delete this;
    }
};

#ifdef FAKE_GATED_UNLOAD
// A library with much to tear down: its unloading lasts until the test lets
// it end.
struct GatedTeardown
{
    ~GatedTeardown()
    {
        note("Teardown");
        const char* log = std::getenv("KX_FAKE_DRIVER_LOG");
        if (!log)
            return;
        const std::string gate = std::string(log) + ".go";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (FILE* opened = std::fopen(gate.c_str(), "r")) {
                std::fclose(opened);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
} gatedTeardown;
#endif

} // namespace

#ifndef FAKE_NO_EXPORT
KX_DB_FACTORY_EXPORT ostrel::IDBFactory* MakeDBFactory()
{
#ifdef FAKE_NULL_FACTORY
    note("MakeDBFactory(null)");
    return nullptr;
#else
    note("MakeDBFactory");
    return new FakeFactory();
#endif
}
#else
KX_DB_FACTORY_EXPORT int SomethingElse()
{
    return 0;
}
#endif
