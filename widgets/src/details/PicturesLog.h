#pragma once

#include <QLoggingCategory>

// The pictures from outside the program: what was refused and why.
Q_DECLARE_LOGGING_CATEGORY(lcPictures)
