#pragma once

#include "ProjectStoreGlobal.h"

#include <QLoggingCategory>

// Debug output of the project data layer ("kx.projectstore").
PROJECTSTORE_TEST_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcProjectStore)
