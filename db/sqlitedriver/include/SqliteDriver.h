#pragma once

// Our database driver library for the engine type "sqlite", on the system's
// SQLite. It is loaded at run time from the program folder's DBDrivers/ (as
// DBDrivers.ini names it) and hands out its factory through MakeDBFactory.
//
// The database is the file DBDir + "/" + Schema + ".db" of the connection's
// properties; it must exist (the driver never creates an empty database).

namespace ostrel {

// The column description CreateTable takes: a name and its SQL declaration
// (type and constraints, fixed text from code).
struct FieldProperty
{
    const char* name;
    const char* declaration;
};

namespace sqlite {

// SQLite's result codes reach callers as kCodeBase plus the primary code
// (5001 to 5101), so they never read as one of the system's own codes.
constexpr int kCodeBase = 5000;
constexpr int driverCode(int sqliteCode) { return kCodeBase + (sqliteCode & 0xff); }

// The codes whose meaning callers tell apart (SQLite's primary codes).
constexpr int kReadOnly = driverCode(8);      // the database file may not be written
constexpr int kCorrupt = driverCode(11);      // "database disk image is malformed"
constexpr int kFull = driverCode(13);         // the disk is full
constexpr int kNotADatabase = driverCode(26); // "file is not a database"

// Failures found by the driver itself.
constexpr int kNoDatabase = 5900;       // the properties name no database (DBDir, Schema)
constexpr int kNotOpen = 5901;          // the connection is not open
constexpr int kOneStatementOnly = 5902; // a query text holds more than one statement
constexpr int kBadStatement = 5903;     // an insert or table without table name or columns,
                                        // or a column value without data

// Milliseconds a connection waits for another connection's lock.
constexpr int kBusyTimeoutMs = 5000;

} // namespace sqlite
} // namespace ostrel
