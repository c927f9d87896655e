/*
 * Reads the "ObjectStore" group of the settings file into an ObjectStoreSettings, trimming values
 * and filling defaults. It derives the read-back bucket address when none is given, and tells
 * whether everything an upload needs is present.
 */
#include "objectstore/ObjectStoreSettings.h"

#include "BraskSettings.h"

namespace {

const QString kGroup = QStringLiteral("ObjectStore");

bool isKnownScheme(const QString& scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

int defaultPort(const QString& scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

// The INI format reads an unquoted value with commas as a list.
QString textOf(const QVariant& value)
{
    return value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

} // namespace

ObjectStoreSettings ObjectStoreSettings::load()
{
    const BraskSettings file;
    // Each value is trimmed, and an absent key gives the fallback, which is empty unless one is
    // passed.
    auto text = [&file](const char* key, const QString& fallback = QString()) {
        return textOf(file.groupValue(QLatin1String(key), kGroup, fallback)).trimmed();
    };
    ObjectStoreSettings settings;
    // Lower-cased, so "HTTPS" is accepted as https.
    settings.scheme = text("Scheme", settings.scheme).toLower();
    settings.endpoint = text("Endpoint");
    bool ok = false;
    const int port = text("Port").toInt(&ok);
    // A port from 1 to 65535 is kept. A value of 0, 70000, text or an absent key falls back to 443
    // for https and 80 otherwise.
    settings.port = ok && port > 0 && port < 65536 ? port : defaultPort(settings.scheme);
    settings.bucket = text("Bucket");
    settings.accessKeyId = text("AccessKeyId");
    settings.accessKeySecret = text("AccessKeySecret");
    // Unlike the other values, the salt is not trimmed, so its spaces are kept.
    settings.avatarSalt = textOf(file.groupValue(QStringLiteral("AvatarSalt"), kGroup));
    settings.bucketAddress = text("BucketAddress");
    if (settings.bucketAddress.isEmpty() && !settings.bucket.isEmpty() && !settings.endpoint.isEmpty()) {
        settings.bucketAddress = QStringLiteral("%1://%2.%3").arg(settings.scheme, settings.bucket, settings.endpoint);
        if (settings.port != defaultPort(settings.scheme))
            settings.bucketAddress += QLatin1Char(':') + QString::number(settings.port);
    }
    // Trailing slashes are removed from a given address as well as a derived one.
    while (settings.bucketAddress.endsWith(QLatin1Char('/')))
        settings.bucketAddress.chop(1);
    return settings;
}

bool ObjectStoreSettings::canUpload() const
{
    return isKnownScheme(scheme) && !endpoint.isEmpty() && !bucket.isEmpty() && !accessKeyId.isEmpty()
        && !accessKeySecret.isEmpty();
}

QString ObjectStoreSettings::serviceAddress() const
{
    // The port is always written, even when it is the scheme's default.
    return QStringLiteral("%1://%2:%3").arg(scheme, endpoint).arg(port);
}
