#pragma once

#include "OslDatabaseGlobal.h"

#include <QString>

namespace ostrel {

// What became of a user's database when it was made ready for a sign-in.
struct UserDatabaseState
{
    enum Outcome {
        Ready,        // it opens, reads and writes
        Renewed,      // it was damaged: kept as setAside, and a fresh copy of the template took its place
        ReadOnly,     // it opens and reads, but the file may not be written
        NoSpace,      // it cannot be opened or made: the disk is full
        NoPermission, // it cannot be opened or made: the program folder may not be written
        Failed,       // it cannot be opened or made for another reason (detail)
    };

    Outcome outcome = Failed;
    QString setAside; // what was kept: the damaged database's new name, or its stray log's (Renewed; also a later failure of the fresh copy)
    QString detail;   // the driver's or the system's words, for the log

    // Whether the services may open the database.
    bool usable() const { return outcome == Ready || outcome == Renewed || outcome == ReadOnly; }
};

// Makes the database of one user ready before the services that work on it
// open their connections: at each sign-in, on any one thread (checking a
// large database takes seconds: not the window's), while no connection of
// the process has it open. It makes the user's folder and, when
// it has none, the database from the template (both for their owner's eyes
// only, as it makes every file there), checks the file, and adds the tables,
// columns and indexes of the template that it lacks. A database that is
// damaged, or that lacks what cannot be added without giving up its rows (a
// table's key), is never changed or deleted: it is renamed, with its log,
// to "data.db.damaged-<yyyyMMdd-hhmmss>" beside itself, and a fresh copy of
// the template takes its place, which the next synchronisation fills from
// the server again. A log or journal left without its database is set aside
// the same way ("data.db.damaged-<...>-wal") before the fresh copy is made.
// Failures are logged; the result says what the user should be told.
OSLDB_EXPORT UserDatabaseState prepareUserDatabase(const QString& userFolder);

} // namespace ostrel
