#pragma once

#include "DVNSettingsGlobal.h"

#include <QtGlobal>

class QSettings;

// The key of the saved-password cipher. It is a setting: "Cipher/PasswordKey"
// in the program settings file, 16 hexadecimal digits. Without that entry the
// default key applies, so files written before the setting existed still
// decipher. The key is never logged.
namespace PasswordKey {

DVNSETTINGS_TEST_EXPORT quint64 defaultKey();
DVNSETTINGS_TEST_EXPORT quint64 fromSettings(const QSettings& settings);

} // namespace PasswordKey
