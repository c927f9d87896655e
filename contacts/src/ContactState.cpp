/*
 * Holds the address book's process-wide state: its logging category, the program state kept atomic
 * for both threads, and the one recursive lock the storages share.
 */
#include "details/ContactLog.h"
#include "details/ContactState.h"

#include <atomic>

Q_LOGGING_CATEGORY(lcContacts, "kx.contacts")

namespace {
std::atomic<int> g_programState{0};
}

void storeProgramState(ProgramState state)
{
    g_programState.store(static_cast<int>(state));
}

ProgramState storedProgramState()
{
    return static_cast<ProgramState>(g_programState.load());
}

std::recursive_mutex& contactDataLock()
{
    static std::recursive_mutex lock;
    return lock;
}
