#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What the server configuration announces with a package: the version, the
// package's SHA-256 digest ("dl_sha256") and the publisher's Ed25519
// signature of both ("dl_signature").
struct PackageSeal
{
    int version = 0;
    QByteArray digest;    // 32 bytes; empty when none or malformed
    QByteArray signature; // 64 bytes; empty when none or malformed
};

// Checking an installer package: its origin through the publisher's signature
// (with the public key the installation carries), its bytes through the
// signed digest.
namespace PackageCheck {

// True when the seal's signature verifies with the publisher's key
// (UpdatePackage::publicKeyPath()) over its version and digest. False when the
// key is missing or no Ed25519 key, or any part of the seal is.
bool signedByPublisher(const PackageSeal& seal);

// True when the seal is signed by the publisher and the file at path can be
// read and hashes to its digest.
bool matches(const QString& path, const PackageSeal& seal);

// Removes the package and what a download of it left behind.
void discard(const QString& path);

} // namespace PackageCheck

// The copy of a package that actually runs. The bytes are hashed while they
// are copied into a fresh folder only the user may enter, so the bytes that
// run are the bytes that were checked, whatever happens to the package file
// meanwhile. Only a copy whose digest the publisher signed is kept, and it is
// made executable for its owner only. The folder goes with the object.
class PrivatePackageCopy
{
public:
    // folderTemplate as for QTemporaryDir ("…/installer-XXXXXX"). Null when the
    // seal is not the publisher's, or the package cannot be read or copied, or
    // its bytes do not match the seal's digest.
    static std::unique_ptr<PrivatePackageCopy> make(const QString& package, const PackageSeal& seal,
                                                    const QString& folderTemplate);

    QString program() const { return m_program; }

private:
    explicit PrivatePackageCopy(const QString& folderTemplate);

    QTemporaryDir m_folder;
    QString m_program;
};
