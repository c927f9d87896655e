#pragma once

#include <QtCore/qglobal.h>

// Symbols of the login library that other libraries and programs may use.
// Everything without this mark stays inside DVNLogin.
#if defined(DVNLOGIN_LIBRARY)
#define DVNLOGIN_EXPORT Q_DECL_EXPORT
#else
#define DVNLOGIN_EXPORT Q_DECL_IMPORT
#endif

// Private classes and functions that the library's tests and benchmarks
// reach; exported like the rest, and for them alone.
#define DVNLOGIN_TEST_EXPORT DVNLOGIN_EXPORT
