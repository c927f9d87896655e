#pragma once

#include "ClientConfigGlobal.h"

#include <QByteArray>
#include <QString>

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

    // What checking a seal finds. A fault of the installation's key file is
    // told before any of the seal, since then nothing could verify.
    enum class Verdict {
        Signed,          // the signature verifies with the publisher's key
        KeyFileMissing,  // the key file is missing or cannot be read
        KeyFileUnusable, // it holds no Ed25519 public key (empty, another kind of key, no PEM)
        SealMalformed,   // the digest or the signature is missing or malformed
        BadSignature,    // the signature does not verify with the publisher's key
    };

    // The seal of the package that record announces.
    static PackageSeal of(const ServerConfigInfo& record);

    // Checks the signature with the publisher's key over the version and the
    // digest (UpdatePackage::signedMessage()).
    Verdict verdict() const;
    // verdict() is Signed.
    bool isSignedByPublisher() const;

    // A sentence for the log that says what verdict means, naming the key
    // file where that is the cause.
    static QString explain(Verdict verdict);
};
