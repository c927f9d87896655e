#pragma once

#include <QLoggingCategory>

// Debug output of the local database's connections and mapping ("kx.db.osl").
Q_DECLARE_LOGGING_CATEGORY(lcOsl)
