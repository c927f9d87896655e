#pragma once

#include <QString>

// The local checks of the registration and password-reset form.
namespace InputRules {

// Eleven digits of a mobile number: 13x, 14x, 17x, 18x, or 15x without 154.
bool isMobilePhone(const QString& text);
// 8 to any number of characters without white space, mixing at least two of
// digits, Latin letters and other characters (the fields take at most 16).
bool isStrongPassword(const QString& text);
// Only digits, and at least one.
bool isDigits(const QString& text);
// Empty, or only spaces, tabs, carriage returns and line feeds.
bool isBlank(const QString& text);

} // namespace InputRules
