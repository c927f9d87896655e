#pragma once

#include <QLoggingCategory>

// Debug output of the project feed ("kx.feed").
Q_DECLARE_LOGGING_CATEGORY(lcFeed)
