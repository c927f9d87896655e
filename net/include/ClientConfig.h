#pragma once

#include "ClientConfigGlobal.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Reader of the client's configuration files in the program folder's "config/":
// the server files "kexon" (and "old_kexon", read over it by the socket library)
// and the local file "config". Every library that needs server addresses,
// versions or the channel links this one reader; they differ only in which
// files they load and when.

struct HostEntry
{
    QString ip;   // dotted IPv4 address; names are not resolved
    int port = 0;
};

struct ServerConfigInfo
{
    QList<HostEntry> hosts;
    int version = 0;
    QString cdn;
    int update = 0;
    QString tips;
    QString dl_url;
    // SHA-256 of the package at dl_url, 64 hexadecimal digits ("dl_sha256");
    // a package is only installed when it matches.
    QString dl_sha256;
    // The publisher's Ed25519 signature of the package's version and digest,
    // in base64 ("dl_signature"; see UpdatePackage::signedMessage). A package
    // is only installed when it verifies with the publisher's key.
    QString dl_signature;
    QString api;
    QString api2;
};

struct KXCONFIG_EXPORT ClientConfigInfo
{
    int channel = 1000;
    int version = 0;
    int test = 0;
    QString tips;
    QString user_version = QStringLiteral("1.0.1");
    // Shared with the backend: the 16-byte key of the frame body cipher ("body_key")
    // and the start value of the frame check ("check_start"). Kept here so that
    // they can be changed without a rebuild; never written to a log.
    QByteArray body_key = defaultBodyKey();
    quint32 check_start = defaultCheckStart();

    static QByteArray defaultBodyKey();
    static quint32 defaultCheckStart();
};

// The built-in base address of the API host, used when "api2" is missing
// (a build setting, KX_DEFAULT_API2).
KXCONFIG_EXPORT QString defaultApi2Address();

class KXCONFIG_EXPORT ServerConfig
{
public:
    // Empty hosts and strings, the local record at its defaults; nothing read.
    ServerConfig() = default;

    // The socket library's sequence: "kexon", then "old_kexon" over it only
    // when "kexon" could be read, then the local "config".
    static ServerConfig forTransport();

    // Reads "kexon" (old false) or "old_kexon" (old true) and applies it with
    // parse(); false when the file cannot be opened (nothing changes then).
    bool load(bool old);
    // "kexon" with one more attempt when opening it fails (the HTTP libraries).
    bool loadWithRetry();
    // Applies the server keys: appends the hosts, and sets every scalar, to its
    // default when the key is missing or of another type.
    void parse(const QJsonObject& object);

    int version() const { return m_server.version; }
    int channel() const { return m_client.channel; }
    bool hasHost() const { return !m_server.hosts.isEmpty(); }
    QString firstHostIp() const;
    int firstHostPort() const;

    const ServerConfigInfo& server() const { return m_server; }
    ServerConfigInfo& server() { return m_server; }
    const ClientConfigInfo& client() const { return m_client; }
    ClientConfigInfo& client() { return m_client; }

private:
    ServerConfigInfo m_server;
    ClientConfigInfo m_client;
};

// The program folder followed by "/config/".
KXCONFIG_EXPORT QString configDirPath();

// The object of a configuration file's text; text that is no JSON object gives
// an empty object.
KXCONFIG_EXPORT QJsonObject configObject(const QByteArray& text);

// Applies the keys of the local file "config" to info, each one missing or
// malformed at its default.
KXCONFIG_EXPORT void applyClientConfig(const QJsonObject& object, ClientConfigInfo& info);

// Reads folder + "config" into info; false when the file cannot be opened
// (info is then untouched). A file without a valid JSON object resets every
// value to its default.
KXCONFIG_EXPORT bool loadClientConfigFile(const QString& folder, ClientConfigInfo& info);
// loadClientConfigFile() on configDirPath().
KXCONFIG_EXPORT bool loadClientConfig(ClientConfigInfo& info);
