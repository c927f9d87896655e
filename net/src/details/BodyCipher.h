#pragma once

#include "DVNCommunicationGlobal.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

// The frame body cipher shared with the backend: TEA reduced to 16 cycles in a
// feedback mode with a random head, padding and salt. It only keeps casual
// readers off the wire; with a shared static key it gives no real secrecy.
namespace hxr {

constexpr int kEncryptBadKey = -1000;
constexpr int kDecryptBadKey = -2000;
constexpr int kDecryptMalformed = -3000;
constexpr int kBodyKeySize = 16;

// Source of the random head, pad and salt bytes (deciphering skips them).
using RandomByteSource = std::function<std::uint8_t()>;

// Enciphers plain into out. An empty plain text gives an empty output. Returns 0,
// or kEncryptBadKey when key is not 16 bytes. Without a random source the C
// library's generator is used.
DVNCOMM_TEST_EXPORT int encryptBody(const QByteArray& plain, const QByteArray& key, QByteArray& out,
                const RandomByteSource& random = RandomByteSource());

// Deciphers cipher into out (cleared on failure). Returns 0, kDecryptBadKey, or
// kDecryptMalformed when the length, padding or trailing zeros are wrong.
DVNCOMM_TEST_EXPORT int decryptBody(const QByteArray& cipher, const QByteArray& key, QByteArray& out);

} // namespace hxr
