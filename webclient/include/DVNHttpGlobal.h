#pragma once

#include <QtCore/qglobal.h>

// Symbols of the HTTP client that other libraries and programs may use.
// Everything without this mark stays inside DVNHttp.
#if defined(DVNHTTP_LIBRARY)
#define DVNHTTP_EXPORT Q_DECL_EXPORT
#else
#define DVNHTTP_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define DVNHTTP_TEST_EXPORT DVNHTTP_EXPORT
