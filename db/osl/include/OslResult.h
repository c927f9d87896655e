#pragma once

namespace ostrel {

// Result codes of connections, statements and the object-relational mapping.
// 0 is success; codes of the driver loader (1, 2, 12, 13) and of the driver
// itself are passed on unchanged.
enum OslResult {
    DB_Ok = 0,
    // The connection has no driver connection (never opened, closed or failed),
    // or the driver gave no prepared insert.
    DB_NoDriverConnection = 3,
    // The driver's factory made no connection object.
    DB_NoConnectionObject = 15,
    // A statement was run on a connection that is not open.
    DB_ConnectionNotOpen = 16,
    // A query ran and returned no row.
    DB_NoRow = 24,
    // The first column of the first row is null (integer query).
    DB_NullValue = 25,
    // A key column of a row object has no usable value; nothing was run.
    DB_NoKeyValue = 27,
    // The user folder name is not a single folder name; nothing was opened.
    DB_InvalidUserFolder = 28,
};

} // namespace ostrel
