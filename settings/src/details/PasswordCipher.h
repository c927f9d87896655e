#pragma once

#include "DVNSettingsGlobal.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

// The reversible cipher of saved passwords. It hides a password from a casual
// look into the settings file; it is not encryption: anyone with the key (a
// setting, see PasswordKey) reads it back.
//
// Cipher text: Base64 of [version 3][flags][B], where B is a random byte, a
// 16-bit checksum (most significant byte first) and the UTF-8 text (zlib-
// compressed when that is shorter), chained with the key bytes. Flags: 0x01
// compressed, 0x02 checksum, 0x04 SHA-1 digest (read only).
class DVNSETTINGS_TEST_EXPORT PasswordCipher
{
public:
    // Supplies the random byte of each cipher text (its low 8 bits are used).
    using RandomSource = std::function<quint32()>;

    enum Error { NoError = 0, UnknownVersion = 2, IntegrityFailed = 3 };

    // Without a key: every call logs "No key set." and gives an empty result.
    PasswordCipher();
    explicit PasswordCipher(quint64 key, RandomSource random = RandomSource());

    QString encryptText(const QString& plain);
    // An empty text when cipher is not a valid cipher text of this key.
    QString decryptText(const QString& cipher);

    Error lastError() const { return m_lastError; }

private:
    quint8 keyByte(int i) const { return m_keyBytes[i % 8]; }

    bool m_hasKey = false;
    quint8 m_keyBytes[8] = {};
    RandomSource m_random;
    Error m_lastError = NoError;
};
