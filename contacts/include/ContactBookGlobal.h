#pragma once

#include <QtCore/qglobal.h>

// Symbols of the address book that other libraries and programs may use.
// Everything without this mark stays inside ContactBook.
#if defined(CONTACTBOOK_LIBRARY)
#define CONTACTBOOK_EXPORT Q_DECL_EXPORT
#else
#define CONTACTBOOK_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define CONTACTBOOK_TEST_EXPORT CONTACTBOOK_EXPORT
