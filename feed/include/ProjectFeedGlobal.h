#pragma once

#include <QtCore/qglobal.h>

// Symbols of the project feed that other libraries and programs may use.
// Everything without this mark stays inside ProjectFeed.
#if defined(PROJECTFEED_LIBRARY)
#define PROJECTFEED_EXPORT Q_DECL_EXPORT
#else
#define PROJECTFEED_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define PROJECTFEED_TEST_EXPORT PROJECTFEED_EXPORT
