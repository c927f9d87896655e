#pragma once

#include "DVNLoginGlobal.h"

#include <QString>

// The local checks of the registration and password-reset form.
namespace InputRules {

// Eleven digits of a mobile number: 13x, 14x, 17x, 18x, or 15x without 154.
DVNLOGIN_TEST_EXPORT bool isMobilePhone(const QString& text);
// 8 to any number of characters without white space, mixing at least two of
// digits, Latin letters and other characters (the fields take at most 16).
DVNLOGIN_TEST_EXPORT bool isStrongPassword(const QString& text);
// Only digits, and at least one.
DVNLOGIN_TEST_EXPORT bool isDigits(const QString& text);
// Empty, or only spaces, tabs, carriage returns and line feeds.
DVNLOGIN_TEST_EXPORT bool isBlank(const QString& text);

} // namespace InputRules
