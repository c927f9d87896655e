#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// A publisher's Ed25519 key, signing update packages as the publisher does
// (UpdatePackage::signedMessage): for the updater's tests with keys of their
// own and for the demo's sample services with the demo key.
class PackageSigner
{
public:
    // A fresh key.
    static PackageSigner generate();
    // The key of a PEM "PRIVATE KEY"; invalid when it is no Ed25519 key.
    static PackageSigner fromPrivateKeyPem(const QByteArray& pem);

    bool isValid() const { return static_cast<bool>(m_key); }
    // The public half as the installation carries it ("update_key.pem").
    QByteArray publicKeyPem() const;
    // 64 bytes; empty when invalid.
    QByteArray sign(const QByteArray& message) const;
    // The "dl_signature" text for package bytes announced as version.
    QString announce(int version, const QByteArray& package) const;
    // The "dl_sha256" text of package bytes.
    static QString digestText(const QByteArray& package);
    // A PEM public key of another kind (RSA): a key file that can verify no
    // package.
    static QByteArray rsaPublicKeyPem();

private:
    struct Key;
    std::shared_ptr<Key> m_key;
};
