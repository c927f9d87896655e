#pragma once

#include <QString>

namespace ostrel {

class DBConnection;

// Brings an open user's database up to the template's schema where that
// keeps its rows: tables and indexes it lacks are created as the template
// declares them, and columns it lacks are added to its tables. A table whose
// key differs from the template's, or that lacks a column that cannot be
// added to existing rows (part of the key, not null, unique), cannot be
// mended in place; nothing is changed then.
struct SchemaMend
{
    enum Result {
        Complete,    // the database has every table, column and index of the template
        Irreparable, // see above; nothing was changed
        Failed,      // a statement failed (code and detail say which); nothing was changed
    };
    Result result = Failed;
    int code = 0;   // the failing statement's result
    QString detail; // what was added, what stands in the way, or the driver's message

    static SchemaMend run(DBConnection& database, const QString& templatePath);
};

} // namespace ostrel
