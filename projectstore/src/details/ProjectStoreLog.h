#pragma once

#include <QLoggingCategory>

// Debug output of the project data layer ("kx.projectstore").
Q_DECLARE_LOGGING_CATEGORY(lcProjectStore)
