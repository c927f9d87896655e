#pragma once

#include <QtCore/qglobal.h>

// Symbols of the protocol client that other libraries and programs may use.
// Everything without this mark stays inside HXRClient.
#if defined(HXRCLIENT_LIBRARY)
#define HXRCLIENT_EXPORT Q_DECL_EXPORT
#else
#define HXRCLIENT_EXPORT Q_DECL_IMPORT
#endif
