#include "details/CloudAddressBuilder.h"

#include "ClientConfig.h"

#include <QUrl>
#include <QUuid>

namespace {

struct ConfiguredAddresses
{
    QString content;
    QString avatar;
};

const ConfiguredAddresses& configured()
{
    static const ConfiguredAddresses addresses = [] {
        const ServerConfig config = ServerConfig::forTransport();
        const QString content = config.server().cdn;
        return ConfiguredAddresses{content, content + QStringLiteral("head")};
    }();
    return addresses;
}

// A key as a path of the address: its characters encoded, its folders kept.
QString pathOf(const QString& key)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(key, "/"));
}

} // namespace

CloudAddressBuilder::CloudAddressBuilder()
{
    configured();
}

QString CloudAddressBuilder::objectAddress(const QString& bucketAddress, const QString& key)
{
    return QStringLiteral("%1/%2").arg(bucketAddress, pathOf(key));
}

QString CloudAddressBuilder::thumbnailAddress(const QString& key, int size) const
{
    return styledAddress(contentAddress(), pathOf(key), size);
}

QString CloudAddressBuilder::avatarAddress(const QString& nameHash, int size) const
{
    return styledAddress(avatarBase(), nameHash + QStringLiteral(".png"), size);
}

QString CloudAddressBuilder::contentAddress() const
{
    return configured().content;
}

QString CloudAddressBuilder::avatarBase() const
{
    return configured().avatar;
}

QString CloudAddressBuilder::styledAddress(const QString& base, const QString& name, int size)
{
    static const char* const kStyles[] = {"sm", "md", "lg"};
    const QString address = size >= 0 && size <= 2
        ? QStringLiteral("%1/%2@!%3").arg(base, name, QLatin1String(kStyles[size]))
        : QStringLiteral("%1/%2").arg(base, name);
    return QStringLiteral("%1?%2").arg(address, QUuid::createUuid().toString());
}
