#pragma once

#include "PackageSeal.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Checking an installer package: its origin through the publisher's signature
// (with the public key the installation carries), its version against the
// installed one, its bytes through the signed digest.
namespace PackageCheck {

// True when the seal's version is above the installed one ("version" of the
// local file "config"; 0 when it cannot be read).
bool isNewerThanInstalled(const PackageSeal& seal);

// True when the seal is signed by the publisher and announces a version above
// the installed one ("version" of the local file "config"): a package the
// publisher once signed for an older or the same version is never installed
// again.
bool admissible(const PackageSeal& seal);

// True when the seal is admissible and the file at path can be read and
// hashes to its digest.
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
    // seal is not admissible, or the package cannot be read or copied, or
    // its bytes do not match the seal's digest.
    static std::unique_ptr<PrivatePackageCopy> make(const QString& package, const PackageSeal& seal,
                                                    const QString& folderTemplate);

    QString program() const { return m_program; }

private:
    explicit PrivatePackageCopy(const QString& folderTemplate);

    QTemporaryDir m_folder;
    QString m_program;
};
