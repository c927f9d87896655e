#pragma once

#include <QtCore/qglobal.h>

// Symbols of the SQL kit that other libraries and programs may use.
// Everything without this mark stays inside SqlKit.
#if defined(SQLKIT_LIBRARY)
#define SQLKIT_EXPORT Q_DECL_EXPORT
#else
#define SQLKIT_EXPORT Q_DECL_IMPORT
#endif
