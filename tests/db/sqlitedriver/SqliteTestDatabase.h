#pragma once

// A user database for the driver's tests: <folder>/data.db with a few tables,
// made with SQLite directly, and the property text that names it.
#include <QString>

#include <string>

class SqliteTestDatabase
{
public:
    // Creates <folder>/data.db with the test tables.
    static bool create(const QString& folder);
    // DBDir=<folder>;Schema=data;Type=sqlite;
    static std::string propertyText(const QString& folder);
    // Runs `sql` on a connection of its own and returns the first column of
    // the first row as text ("<null>" for null, "<none>" without a row).
    static std::string queryText(const QString& folder, const char* sql);
};
