#pragma once

#include <QtCore/qglobal.h>

// Symbols of the cloud file service that other libraries and programs may use.
// Everything without this mark stays inside CloudDocService.
#if defined(CLOUDDOC_LIBRARY)
#define CLOUDDOC_EXPORT Q_DECL_EXPORT
#else
#define CLOUDDOC_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define CLOUDDOC_TEST_EXPORT CLOUDDOC_EXPORT
