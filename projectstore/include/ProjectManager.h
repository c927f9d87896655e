#pragma once

#include "HXRClient.h"
#include "IDataStorager.h"
#include "ProjectStoreGlobal.h"

#include <QString>

#include <typeinfo>

// The kinds of storager, and the interface each one is cast to.
enum StoragerType {
    ST_PROJECT = 0,       // IPrjDataStorager
    ST_PLAN = 1,          // IPlanDataStorager
    ST_PLAN_TASK = 2,     // IDVNPlanTaskStorager
    ST_PROJECT_TASK = 3,  // IDVNPrjTaskStorager
    ST_PROJECT_LOCAL = 4, // PrjLocalDataStorager: the project storager's own local store
};

// What ProjectManager::storager() throws when a storager does not implement
// the interface asked for; what() is "storager bad_cast".
class PROJECTSTORE_EXPORT StoragerBadCast : public std::bad_cast
{
public:
    const char* what() const noexcept override { return "storager bad_cast"; }
};

// The door of the project data layer. It owns the one connection to the
// signed-in user's local database that every storager uses, and the storagers
// themselves, which live from the first call until the process ends and are
// reused across initialize() and unInitialize().
//
// Storagers may be used from the user-interface thread and the data-store
// thread: every local operation runs whole under one lock of the shared
// connection, which is never held while a backend request waits.
class PROJECTSTORE_EXPORT ProjectManager
{
public:
    // Opens the user's local database (from the template the first time),
    // keeps the user's requests whose outcome is unknown there
    // (keepUnsettledCreationsIn(), CreatingRequest.h), then initialises every
    // storager in kind order (the project and task storagers open their
    // backend clients). False at the first step that
    // fails: the storagers after it are left alone and nothing is undone.
    // Called again, it initialises every storager again; for another user the
    // previous user's database is closed first.
    static bool initialize(const QString& userId, ProgramState state);
    // Un-initialises every storager in kind order, then closes the database
    // (the requests whose outcome is unknown stay in it).
    static void unInitialize();

    // The storager of that kind. A value outside the kinds gives a storager
    // that implements nothing (every storager() cast of it throws).
    static IVestigialStorager& getStorager(StoragerType type);

    // The storager of that kind as interface I; throws StoragerBadCast when it
    // is not one.
    template <class I>
    static I* storager(StoragerType type)
    {
        I* typed = dynamic_cast<I*>(&getStorager(type));
        if (!typed)
            throw StoragerBadCast();
        return typed;
    }
};
