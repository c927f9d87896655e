#pragma once

#include <QtCore/qglobal.h>

// Symbols of the push service that other libraries and programs may use.
// Everything without this mark stays inside DVNPushService.
#if defined(DVNPUSH_LIBRARY)
#define DVNPUSH_EXPORT Q_DECL_EXPORT
#else
#define DVNPUSH_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define DVNPUSH_TEST_EXPORT DVNPUSH_EXPORT
