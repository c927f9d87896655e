#pragma once

#include <QLoggingCategory>

// Debug output of the login library ("kx.login"). Nothing written here carries
// a password or a verification code.
Q_DECLARE_LOGGING_CATEGORY(lcLogin)
