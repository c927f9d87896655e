#pragma once

#include <QLoggingCategory>

// Debug output of the push service ("kx.push").
Q_DECLARE_LOGGING_CATEGORY(lcPush)
