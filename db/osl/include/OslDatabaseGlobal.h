#pragma once

#include <QtCore/qglobal.h>

// Symbols of the database layer that other libraries and programs may use.
// Everything without this mark stays inside OslDatabase.
#if defined(OSLDB_LIBRARY)
#define OSLDB_EXPORT Q_DECL_EXPORT
#else
#define OSLDB_EXPORT Q_DECL_IMPORT
#endif
