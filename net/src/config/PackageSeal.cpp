#include "PackageSeal.h"

#include "ClientConfig.h"
#include "UpdatePackage.h"
#include "details/Ed25519.h"

#include <QFile>

namespace {

// A PEM public key is a few hundred bytes.
constexpr qint64 kMaxKeyFileSize = 16 * 1024;

// The key file's bytes; null when it cannot be read.
QByteArray publisherKey()
{
    QFile file(UpdatePackage::publicKeyPath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray key = file.read(kMaxKeyFileSize);
    return key.isNull() ? QByteArray("") : key;
}

} // namespace

PackageSeal PackageSeal::of(const ServerConfigInfo& record)
{
    PackageSeal seal;
    seal.version = record.version;
    seal.digest = UpdatePackage::expectedDigest(record.dl_sha256);
    seal.signature = UpdatePackage::expectedSignature(record.dl_signature);
    return seal;
}

PackageSeal::Verdict PackageSeal::verdict() const
{
    const QByteArray key = publisherKey();
    if (key.isNull())
        return Verdict::KeyFileMissing;
    if (!Ed25519::isPublicKey(key))
        return Verdict::KeyFileUnusable;
    if (digest.size() != 32 || signature.size() != 64)
        return Verdict::SealMalformed;
    return Ed25519::verify(key, UpdatePackage::signedMessage(version, digest), signature) ? Verdict::Signed
                                                                                           : Verdict::BadSignature;
}

bool PackageSeal::isSignedByPublisher() const
{
    return verdict() == Verdict::Signed;
}

QString PackageSeal::explain(Verdict verdict)
{
    const QString keyFile = UpdatePackage::publicKeyPath();
    switch (verdict) {
    case Verdict::Signed:
        return QStringLiteral("the package is signed by the publisher");
    case Verdict::KeyFileMissing:
        return QStringLiteral("the publisher's key file %1 is missing or cannot be read").arg(keyFile);
    case Verdict::KeyFileUnusable:
        return QStringLiteral("the publisher's key file %1 holds no Ed25519 public key").arg(keyFile);
    case Verdict::SealMalformed:
        return QStringLiteral("the server configuration gives no well-formed package digest and signature");
    case Verdict::BadSignature:
        return QStringLiteral("the server's package signature does not verify with the publisher's key %1").arg(keyFile);
    }
    return QString();
}
