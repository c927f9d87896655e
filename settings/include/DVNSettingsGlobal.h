#pragma once

#include <QtCore/qglobal.h>

// Symbols of the settings library that other libraries and programs may use.
// Everything without this mark stays inside DVNSettings.
#if defined(DVNSETTINGS_LIBRARY)
#define DVNSETTINGS_EXPORT Q_DECL_EXPORT
#else
#define DVNSETTINGS_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define DVNSETTINGS_TEST_EXPORT DVNSETTINGS_EXPORT
