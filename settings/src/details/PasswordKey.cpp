/*
 * Reads the cipher key as hexadecimal text from the "Cipher/PasswordKey" setting, and falls back
 * to the fixed default key when the entry is empty or unusable.
 */
#include "details/PasswordKey.h"

#include "details/SettingsLog.h"

#include <QSettings>

namespace {

const char kKeyEntry[] = "Cipher/PasswordKey";

} // namespace

namespace PasswordKey {

quint64 defaultKey()
{
    return Q_UINT64_C(0x6B78A5C31F0E9D27);
}

quint64 fromSettings(const QSettings& settings)
{
    const QString text = settings.value(QLatin1String(kKeyEntry)).toString().trimmed();
    if (text.isEmpty())
        return defaultKey();
    bool ok = false;
    const quint64 key = text.toULongLong(&ok, 16);
    // Text longer than 16 characters is refused even when it parses, for example 17 digits that
    // begin with a zero.
    if (!ok || text.size() > 16) {
        qCWarning(lcSettings) << "the setting" << kKeyEntry
                              << "is not a 64-bit hexadecimal number; using the default key";
        return defaultKey();
    }
    return key;
}

} // namespace PasswordKey
