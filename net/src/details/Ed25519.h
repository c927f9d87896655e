#pragma once

#include <QByteArray>

// Ed25519 signatures through the system's crypto library.
namespace Ed25519 {

// True when signature (64 bytes) is a valid signature of message under the
// public key in publicKeyPem (a PEM "PUBLIC KEY", which must be an Ed25519
// key). Any malformed input gives false.
bool verify(const QByteArray& publicKeyPem, const QByteArray& message, const QByteArray& signature);

// True when publicKeyPem holds an Ed25519 public key that verify() can use.
bool isPublicKey(const QByteArray& publicKeyPem);

} // namespace Ed25519
