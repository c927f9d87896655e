#include "PackageSeal.h"

#include "ClientConfig.h"
#include "UpdatePackage.h"
#include "details/Ed25519.h"

#include <QFile>

namespace {

// A PEM public key is a few hundred bytes.
constexpr qint64 kMaxKeyFileSize = 16 * 1024;

QByteArray publisherKey()
{
    QFile file(UpdatePackage::publicKeyPath());
    return file.open(QIODevice::ReadOnly) ? file.read(kMaxKeyFileSize) : QByteArray();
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

bool PackageSeal::isSignedByPublisher() const
{
    if (digest.size() != 32 || signature.size() != 64)
        return false;
    const QByteArray key = publisherKey();
    return !key.isEmpty() && Ed25519::verify(key, UpdatePackage::signedMessage(version, digest), signature);
}
