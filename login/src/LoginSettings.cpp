/*
 * Reads two server values, the configuration address and the SMS app id, from the "Server"
 * settings group. When a value is missing or blank, a built-in default is used instead.
 */
#include "details/LoginSettings.h"

#include "BraskSettings.h"

#ifndef KX_DEFAULT_CONFIG_URL
#define KX_DEFAULT_CONFIG_URL "http://127.0.0.1:8080/util/info.php"
#endif

namespace {

const QString kGroup = QStringLiteral("Server");

// Trims the stored value, so a whitespace-only entry gives the fallback rather than an empty
// string.
QString serverValue(const QString& key, const QString& fallback)
{
    const QString value = BraskSettings().groupValue(key, kGroup, fallback).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

} // namespace

namespace LoginSettings {

QString configUrl()
{
    return serverValue(QStringLiteral("configUrl"), QStringLiteral(KX_DEFAULT_CONFIG_URL));
}

QString smsAppId()
{
    // Read once per process and then kept, so a later change to the setting is not seen;
    // configUrl, by contrast, reads the setting on every call.
    static const QString id = serverValue(QStringLiteral("smsAppId"),
                                          QStringLiteral("7C1E94B0D2A85F36E4B19C07A3D58F62"));
    return id;
}

} // namespace LoginSettings
