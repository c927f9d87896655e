#pragma once

#include <QtCore/qglobal.h>

// Symbols of the widget library that other libraries and programs may use.
// Everything without this mark stays inside KXUIUtility.
#if defined(KXUIUTILITY_LIBRARY)
#define KXUI_EXPORT Q_DECL_EXPORT
#else
#define KXUI_EXPORT Q_DECL_IMPORT
#endif
