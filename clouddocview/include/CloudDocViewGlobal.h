#pragma once

#include <QtCore/qglobal.h>

// Symbols of the cloud file view that other libraries and programs may use.
// Everything without this mark stays inside CloudDocView.
#if defined(CLOUDDOCVIEW_LIBRARY)
#define CLOUDDOCVIEW_EXPORT Q_DECL_EXPORT
#else
#define CLOUDDOCVIEW_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define CLOUDDOCVIEW_TEST_EXPORT CLOUDDOCVIEW_EXPORT
