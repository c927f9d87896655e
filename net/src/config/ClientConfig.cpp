#include "ClientConfig.h"

#include "ProgramFolder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>

#include <cmath>
#include <limits>

#ifndef KX_DEFAULT_API2
#define KX_DEFAULT_API2 "http://127.0.0.1:8080/"
#endif

namespace {

// Every deliverable that compiles the reader in has its own copy of this.
Q_LOGGING_CATEGORY(lcConfig, "kx.config")

// The values the backend was set up with. They only tell client and server frames
// apart from random traffic; they are no secret and give no confidentiality.
constexpr char kDefaultBodyKey[] = "Vq3#kR8!mZ5@tL2$";
constexpr quint32 kDefaultCheckStart = 0x5A17C3E9u;

int numberOr(const QJsonValue& value, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    if (!std::isfinite(number) || number < double(std::numeric_limits<int>::min())
        || number > double(std::numeric_limits<int>::max()))
        return fallback;
    return int(number);
}

int decimalTextOr(const QJsonValue& value, int fallback)
{
    if (!value.isString())
        return fallback;
    bool ok = false;
    const int number = value.toString().toInt(&ok, 10);
    return ok ? number : 0;
}

QString textOr(const QJsonValue& value, const QString& fallback = QString())
{
    return value.isString() ? value.toString() : fallback;
}

// Reads a whole file as a JSON object (configObject()); false when the file
// cannot be opened.
bool readObject(const QString& path, QJsonObject& object)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    object = configObject(file.readAll());
    return true;
}

} // namespace

QByteArray ClientConfigInfo::defaultBodyKey()
{
    return QByteArray(kDefaultBodyKey);
}

quint32 ClientConfigInfo::defaultCheckStart()
{
    return kDefaultCheckStart;
}

QString defaultApi2Address()
{
    return QStringLiteral(KX_DEFAULT_API2);
}

QString configDirPath()
{
    return ProgramFolder::path() + QStringLiteral("/config/");
}

QJsonObject configObject(const QByteArray& text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isObject() ? document.object() : QJsonObject();
}

ServerConfig ServerConfig::forTransport()
{
    ServerConfig config;
    if (config.load(false))
        config.load(true);
    loadClientConfig(config.m_client);
    return config;
}

bool ServerConfig::load(bool old)
{
    QJsonObject object;
    if (!readObject(configDirPath() + (old ? QStringLiteral("old_kexon") : QStringLiteral("kexon")), object))
        return false;
    parse(object);
    return true;
}

bool ServerConfig::loadWithRetry()
{
    return load(false) || load(false);
}

void ServerConfig::parse(const QJsonObject& object)
{
    const QJsonValue hosts = object.value(QStringLiteral("hosts"));
    if (hosts.isArray()) {
        for (const QJsonValue& element : hosts.toArray()) {
            const QJsonObject entry = element.toObject();
            HostEntry host;
            host.ip = textOr(entry.value(QStringLiteral("ip")));
            host.port = numberOr(entry.value(QStringLiteral("port")), 0);
            m_server.hosts.append(host);
        }
    }
    m_server.version = decimalTextOr(object.value(QStringLiteral("version")), 0);
    m_server.cdn = textOr(object.value(QStringLiteral("cdn")));
    m_server.update = numberOr(object.value(QStringLiteral("update")), 0);
    m_server.tips = textOr(object.value(QStringLiteral("tips")));
    m_server.dl_url = textOr(object.value(QStringLiteral("dl_url")));
    m_server.dl_sha256 = textOr(object.value(QStringLiteral("dl_sha256")));
    m_server.dl_signature = textOr(object.value(QStringLiteral("dl_signature")));
    m_server.api = textOr(object.value(QStringLiteral("api")));
    m_server.api2 = textOr(object.value(QStringLiteral("api2")), defaultApi2Address());
}

QString ServerConfig::firstHostIp() const
{
    return m_server.hosts.isEmpty() ? QString() : m_server.hosts.first().ip;
}

int ServerConfig::firstHostPort() const
{
    return m_server.hosts.isEmpty() ? 0 : m_server.hosts.first().port;
}

bool loadClientConfigFile(const QString& folder, ClientConfigInfo& info)
{
    QJsonObject object;
    if (!readObject(folder + QStringLiteral("config"), object))
        return false;
    applyClientConfig(object, info);
    return true;
}

void applyClientConfig(const QJsonObject& object, ClientConfigInfo& info)
{
    const ClientConfigInfo defaults;
    info.channel = numberOr(object.value(QStringLiteral("channel")), defaults.channel);
    info.version = decimalTextOr(object.value(QStringLiteral("version")), defaults.version);
    info.test = numberOr(object.value(QStringLiteral("test")), defaults.test);
    info.tips = textOr(object.value(QStringLiteral("tips")), defaults.tips);
    info.user_version = textOr(object.value(QStringLiteral("user_version")), defaults.user_version);

    // The cipher settings are shared with the backend: a bad one is worth a
    // warning (never with the value), since every frame would then be refused.
    const QJsonValue key = object.value(QStringLiteral("body_key"));
    info.body_key = key.isString() ? key.toString().toUtf8() : defaults.body_key;
    if (!key.isUndefined() && (!key.isString() || info.body_key.size() != 16))
        qCWarning(lcConfig) << "config: bad value of body_key (a text of 16 bytes is expected)";
    const QJsonValue start = object.value(QStringLiteral("check_start"));
    const double startNumber = start.toDouble(-1);
    const bool goodStart = start.isDouble() && startNumber >= 0 && startNumber <= 4294967295.0
        && std::floor(startNumber) == startNumber;
    info.check_start = goodStart ? quint32(startNumber) : defaults.check_start;
    if (!start.isUndefined() && !goodStart)
        qCWarning(lcConfig) << "config: bad value of check_start (a whole number from 0 to 4294967295 is "
                               "expected); the default is used";
}

bool loadClientConfig(ClientConfigInfo& info)
{
    return loadClientConfigFile(configDirPath(), info);
}
