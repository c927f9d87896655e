#pragma once

#include <QByteArray>
#include <QCryptographicHash>

// The package that the seal target checks signatures for, and its seed signs:
// version 8, and the digest of these bytes.
namespace SealedPackage {

constexpr int kVersion = 8;

inline QByteArray digest()
{
    return QCryptographicHash::hash("vequa update package", QCryptographicHash::Sha256);
}

} // namespace SealedPackage
