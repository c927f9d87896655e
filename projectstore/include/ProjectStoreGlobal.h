#pragma once

#include <QtCore/qglobal.h>

// Symbols of the project store that other libraries and programs may use.
// Everything without this mark stays inside ProjectStore.
#if defined(PROJECTSTORE_LIBRARY)
#define PROJECTSTORE_EXPORT Q_DECL_EXPORT
#else
#define PROJECTSTORE_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define PROJECTSTORE_TEST_EXPORT PROJECTSTORE_EXPORT
