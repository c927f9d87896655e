#include "UpdatePackage.h"

#include "ClientConfig.h"

#include <QCryptographicHash>
#include <QFile>
#include <QUrl>

namespace {

bool isSafeNameCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' || u == '_'
           || u == '-';
}

bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

} // namespace

namespace UpdatePackage {

QString fileName(const QString& url)
{
    // The path decoded, so that an encoded separator cannot hide in a name.
    const QString path = QUrl(url).path(QUrl::FullyDecoded);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    for (const QChar c : name) {
        if (!isSafeNameCharacter(c))
            return QString();
    }
    static const char* const reserved[] = {"kexon", "old_kexon", "config", "settings.ini", "update_key.pem"};
    for (const char* own : reserved) {
        if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return QString();
    }
    return name;
}

QString localPath(const QString& url)
{
    const QString name = fileName(url);
    return name.isEmpty() ? QString() : configDirPath() + name;
}

QByteArray expectedDigest(const QString& sha256Hex)
{
    if (sha256Hex.size() != 64)
        return QByteArray();
    for (const QChar c : sha256Hex) {
        if (!isHexDigit(c))
            return QByteArray();
    }
    return QByteArray::fromHex(sha256Hex.toLatin1());
}

QByteArray expectedSignature(const QString& base64)
{
    if (base64.size() > 100)
        return QByteArray();
    const QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 64)
        return QByteArray();
    return decoded.decoded;
}

QByteArray signedMessage(int version, const QByteArray& digest)
{
    return "vequa-update-package-v1\n" + QByteArray::number(version) + '\n' + digest.toHex() + '\n';
}

bool holdsDigest(const QString& path, const QByteArray& digest)
{
    if (digest.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&file) && hash.result() == digest;
}

void removePartialDownload(const QString& path)
{
    QFile::remove(path + QStringLiteral(".kx"));
    QFile::remove(path + QStringLiteral(".kx.config"));
}

QString publicKeyPath()
{
    return configDirPath() + QStringLiteral("update_key.pem");
}

} // namespace UpdatePackage
