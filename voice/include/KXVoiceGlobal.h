#pragma once

#include <QtCore/qglobal.h>

// Symbols of the voice library that other libraries and programs may use.
// Everything without this mark stays inside KXVoice.
#if defined(KXVOICE_LIBRARY)
#define KXVOICE_EXPORT Q_DECL_EXPORT
#else
#define KXVOICE_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define KXVOICE_TEST_EXPORT KXVOICE_EXPORT
