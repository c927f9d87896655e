#pragma once

#include <QtCore/qglobal.h>

// Symbols of the configuration reader that other libraries and programs may
// use. Everything without this mark stays inside ClientConfigReader.
#if defined(KXCONFIG_LIBRARY)
#define KXCONFIG_EXPORT Q_DECL_EXPORT
#else
#define KXCONFIG_EXPORT Q_DECL_IMPORT
#endif
