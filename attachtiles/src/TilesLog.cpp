/*
 * Defines the category the tiles' qCDebug calls log through.
 */
#include "details/TilesLog.h"

Q_LOGGING_CATEGORY(lcTiles, "kx.tiles")
