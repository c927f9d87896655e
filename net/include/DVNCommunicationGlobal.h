#pragma once

#include <QtCore/qglobal.h>

// Symbols of the socket transport that other libraries and programs may use.
// Everything without this mark stays inside DVNCommunication.
#if defined(DVNCOMM_LIBRARY)
#define DVNCOMM_EXPORT Q_DECL_EXPORT
#else
#define DVNCOMM_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define DVNCOMM_TEST_EXPORT DVNCOMM_EXPORT
