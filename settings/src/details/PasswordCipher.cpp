/*
 * Turns a password into Base64 text and back with an eight-byte key, XORing it in byte by byte and
 * chaining each output byte into the next. encryptText compresses the text when that is shorter,
 * puts a random byte and a 16-bit checksum in front, chains everything, and then prepends the
 * version and flags. decryptText undoes these steps in reverse order and checks the integrity
 * field that the flags name before expanding. Every failure returns an empty text and sets
 * lastError, except for input too short to hold the version, flags and random byte.
 */
#include "details/PasswordCipher.h"

#include "details/SettingsLog.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>
#include <QtEndian>

#include <memory>

#include <zlib.h>

namespace {

constexpr char kVersion = 3;
constexpr char kFlagCompressed = 0x01;
constexpr char kFlagChecksum = 0x02;
constexpr char kFlagHash = 0x04;
// A saved password is some dozen bytes. Its compressed form states its size
// (qCompress's four bytes, most significant first), and the settings file can
// be changed outside the program: no more than this is ever expanded.
constexpr quint32 kMaxPlainSize = 64 * 1024;

PasswordCipher::RandomSource clockSeededSource()
{
    // Seeded from the low 16 bits of the clock, as every cipher object is.
    auto generator = std::make_shared<QRandomGenerator>(
        quint32(QDateTime::currentMSecsSinceEpoch() & 0xFFFF));
    return [generator] { return generator->generate(); };
}

// Expands what qCompress made into plain: exactly the size it states, at most
// kMaxPlainSize bytes. False when the data is not that.
bool expandPlain(const QByteArray& data, QByteArray& plain)
{
    if (data.size() < 4)
        return false;
    // The first four bytes are qCompress's size prefix; a stated size above the limit is refused
    // before any memory is allocated for it.
    const quint32 stated = qFromBigEndian<quint32>(data.constData());
    if (stated > kMaxPlainSize)
        return false;
    plain = QByteArray(int(stated), Qt::Uninitialized);
    uLongf size = stated;
    const int result = ::uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                                    reinterpret_cast<const Bytef*>(data.constData()) + 4, uLong(data.size() - 4));
    // Fails when zlib reports an error or when the data expands to fewer bytes than stated, for
    // example 10 bytes against a stated 12.
    return result == Z_OK && size == stated;
}

} // namespace

PasswordCipher::PasswordCipher() = default;

// An empty RandomSource falls back to a clock-seeded generator, so every keyed object has a
// source.
PasswordCipher::PasswordCipher(quint64 key, RandomSource random)
    : m_hasKey(true)
    , m_random(random ? std::move(random) : clockSeededSource())
{
    // Splits the key least significant byte first: m_keyBytes[0] is key & 0xFF and m_keyBytes[7]
    // is its top byte; keyByte(i) repeats them every 8 positions.
    for (int i = 0; i < 8; ++i)
        m_keyBytes[i] = quint8(key >> (8 * i));
}

QString PasswordCipher::encryptText(const QString& plain)
{
    if (!m_hasKey) {
        qCWarning(lcSettings, "No key set.");
        return QString();
    }
    m_lastError = NoError;

    QByteArray data = plain.toUtf8();
    char flags = 0;
    const QByteArray compressed = qCompress(data, 9);
    // qCompress adds a size prefix and a zlib header, so a short password usually stays
    // uncompressed and the compressed flag stays clear.
    if (compressed.size() < data.size()) {
        data = compressed;
        flags |= kFlagCompressed;
    }
    // Every cipher text written carries the checksum, computed over the data after any
    // compression.
    flags |= kFlagChecksum;
    const quint16 checksum = qChecksum(data.constData(), uint(data.size()));

    QByteArray chained;
    chained.reserve(data.size() + 3);
    // Only the low 8 bits of the random value are kept; because this is the first chained byte, it
    // changes every later byte, so the same password gives different cipher texts.
    chained.append(char(m_random() & 0xFF));
    chained.append(char(checksum >> 8));
    chained.append(char(checksum & 0xFF));
    chained.append(data);

    // Each byte is XORed with its key byte and with the previous output byte; for two bytes p0 and
    // p1, c0 = p0^k0 and c1 = p1^k1^c0.
    char previous = 0;
    for (int i = 0; i < chained.size(); ++i) {
        chained[i] = char(chained[i] ^ char(keyByte(i)) ^ previous);
        previous = chained[i];
    }

    QByteArray out;
    out.reserve(chained.size() + 2);
    // The version and flags stay outside the chain, so decryptText can read them before it
    // unchains.
    out.append(kVersion);
    out.append(flags);
    out.append(chained);
    return QString::fromLatin1(out.toBase64());
}

QString PasswordCipher::decryptText(const QString& cipher)
{
    if (!m_hasKey) {
        qCWarning(lcSettings, "No key set.");
        return QString();
    }
    m_lastError = NoError;

    const QByteArray raw = QByteArray::fromBase64(cipher.toLatin1());
    // Fewer than three bytes cannot hold the version, flags and random byte; this returns an empty
    // text with lastError left at NoError.
    if (raw.size() < 3)
        return QString();
    if (raw.at(0) != kVersion) {
        m_lastError = UnknownVersion;
        qCWarning(lcSettings, "Invalid version or not a cyphertext.");
        return QString();
    }
    const char flags = raw.at(1);
    QByteArray data = raw.mid(2);

    // Unchaining uses the stored cipher byte as previous, not the restored one, which mirrors the
    // encrypt loop.
    char previous = 0;
    for (int i = 0; i < data.size(); ++i) {
        const char current = data.at(i);
        data[i] = char(current ^ previous ^ char(keyByte(i)));
        previous = current;
    }
    data.remove(0, 1); // the random byte

    // Only one integrity field is checked: the checksum when its flag is set, otherwise the SHA-1
    // digest; with neither flag set the data is taken as it is.
    if (flags & kFlagChecksum) {
        if (data.size() < 2) {
            m_lastError = IntegrityFailed;
            return QString();
        }
        const quint16 stored = quint16((quint8(data.at(0)) << 8) | quint8(data.at(1)));
        data.remove(0, 2);
        if (stored != qChecksum(data.constData(), uint(data.size()))) {
            m_lastError = IntegrityFailed;
            return QString();
        }
    } else if (flags & kFlagHash) {
        if (data.size() < 20) {
            m_lastError = IntegrityFailed;
            return QString();
        }
        const QByteArray stored = data.left(20);
        data.remove(0, 20);
        if (stored != QCryptographicHash::hash(data, QCryptographicHash::Sha1)) {
            m_lastError = IntegrityFailed;
            return QString();
        }
    }

    // The checksum covers the compressed form, so expanding comes only after the check has passed.
    if (flags & kFlagCompressed) {
        QByteArray plain;
        if (!expandPlain(data, plain)) {
            m_lastError = IntegrityFailed;
            return QString();
        }
        data = plain;
    }
    return QString::fromUtf8(data);
}
