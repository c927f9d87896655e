#pragma once

#include <QtCore/qglobal.h>

// Symbols of the sync service that other libraries and programs may use.
// Everything without this mark stays inside DVNSyncService.
#if defined(DVNSYNC_LIBRARY)
#define DVNSYNC_EXPORT Q_DECL_EXPORT
#else
#define DVNSYNC_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define DVNSYNC_TEST_EXPORT DVNSYNC_EXPORT
