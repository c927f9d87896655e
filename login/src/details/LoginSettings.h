#pragma once

#include <QString>

// What the login library reads from the program settings ("config/settings.ini").
namespace LoginSettings {

// The address of the remote configuration: "configUrl" in the group "Server",
// else the build's default (KX_DEFAULT_CONFIG_URL).
QString configUrl();

// This client's application id at the SMS service: "smsAppId" in the group
// "Server", else the built-in one. Read once, on first use, and kept for the
// life of the process.
QString smsAppId();

} // namespace LoginSettings
