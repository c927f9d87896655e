#pragma once

#include "HXRClient.h"

#include <mutex>

// The program state of the last ContactBook::initialize; the backend layer
// reads it when it creates its client.
void storeProgramState(ProgramState state);
ProgramState storedProgramState();

// Guards the address book's local data: the database session shared by both
// storages, the memory layer and the group names. It is taken for local work
// only and never held while a backend request waits, so a nested event loop
// of a waiting user-interface thread can use the address book meanwhile.
// Recursive, because initialisation takes it around the storages' own use.
std::recursive_mutex& contactDataLock();
