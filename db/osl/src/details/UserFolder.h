#pragma once

#include <QString>

// The files of one user's database below the program folder's UserData/:
// the user's folder, "data.db" seeded from "data_template.db", and what
// SQLite keeps beside it. Everything here is plain file work; nothing opens
// the database, nor a file of it for reading or writing (closing such a
// descriptor would drop the locks this process's connections hold on it), so
// all of it is safe while connections have the database open.
namespace ostrel {
namespace UserFolder {

// "<program folder>/UserData/", with the trailing separator.
QString base();
QString databasePath(const QString& userFolder);
QString templatePath();

// Makes the user's folder (mode 0700; an existing folder of the user's open
// to others is closed to them) and, when it has no database yet, seeds one
// from the template, readable by its owner only. The copy lands under a
// scratch name and is renamed into place without ever replacing a database
// already there (other threads and processes may seed the same user at this
// moment). An existing database and its companion files are closed to group
// and others as well. Nothing is seeded beside a stray log (hasStrayLog()):
// SQLite would write its pages into the new database. False when the
// database is still missing afterwards.
bool seed(const QString& userFolder);

// Whether a write-ahead log or rollback journal lies where the database is
// missing: one left by an earlier database of that name.
bool hasStrayLog(const QString& databasePath);

// Whether the name holds something other than a regular file (a folder, a
// socket, ...), following links. False when nothing is there.
bool holdsOtherThanFile(const QString& path);

// Renames a damaged database, with its write-ahead log, shared-memory index
// and rollback journal, to "data.db.damaged-<yyyyMMdd-hhmmss>" (a number
// added when the name is taken) beside itself; nothing is ever replaced or
// deleted. The database and its companions move together or not at all: a
// fresh database must not meet the old one's log, nor the old database lose
// it. A stray log (hasStrayLog()) moves the same way, under the name it
// would have beside the database. The new name of the database (of the log
// when it moved alone), or empty when they stay where they were.
QString setAside(const QString& databasePath);

// 0 when a file can be made and written in folder (or, when folder does not
// exist, in the nearest folder above it), else the errno of the failure
// (ENOSPC when the disk is full, EACCES or EROFS when writing is not
// allowed). The probe file is removed again.
int writeFailure(const QString& folder);

} // namespace UserFolder
} // namespace ostrel
