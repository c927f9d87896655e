#pragma once

#include <QLoggingCategory>

// Debug output of the attachment tiles ("kx.tiles").
Q_DECLARE_LOGGING_CATEGORY(lcTiles)
