#pragma once

#include <QtCore/qglobal.h>

// Symbols of the attachment tiles that other libraries and programs may use.
// Everything without this mark stays inside KXAttachTiles.
#if defined(KXATTACHTILES_LIBRARY)
#define KXATTACHTILES_EXPORT Q_DECL_EXPORT
#else
#define KXATTACHTILES_EXPORT Q_DECL_IMPORT
#endif
