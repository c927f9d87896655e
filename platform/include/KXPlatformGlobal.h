#pragma once

#include <QtCore/qglobal.h>

// Symbols of the platform layer that other libraries and programs may use.
// Everything without this mark stays inside KXPlatform.
#if defined(KXPLATFORM_LIBRARY)
#define KXPLATFORM_EXPORT Q_DECL_EXPORT
#else
#define KXPLATFORM_EXPORT Q_DECL_IMPORT
#endif
