#pragma once

#include "ClientConfigGlobal.h"

#include <QByteArray>

struct ServerConfigInfo;

// What the server configuration announces with a package: the version, the
// package's SHA-256 digest ("dl_sha256") and the publisher's Ed25519
// signature of both ("dl_signature"). The configuration may come from anyone
// on the way; only the signature, checked with the public key the
// installation carries (UpdatePackage::publicKeyPath()), says that the
// publisher announced this package for this version. The main program checks
// it before it downloads anything, the updater before it downloads or runs
// anything.
struct KXCONFIG_EXPORT PackageSeal
{
    int version = 0;
    QByteArray digest;    // 32 bytes; empty when none or malformed
    QByteArray signature; // 64 bytes; empty when none or malformed

    // The seal of the package that record announces.
    static PackageSeal of(const ServerConfigInfo& record);

    // True when the signature verifies with the publisher's key over the
    // version and the digest (UpdatePackage::signedMessage()). False when the
    // key file is missing or holds no Ed25519 key, or any part of the seal is
    // missing or malformed.
    bool isSignedByPublisher() const;
};
