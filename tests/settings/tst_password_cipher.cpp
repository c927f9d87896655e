#include "SettingsTestSupport.h"
#include "details/PasswordCipher.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

constexpr quint64 kKey = Q_UINT64_C(0x0123456789ABCDEF);

PasswordCipher::RandomSource fixedByte(quint32 value)
{
    return [value] { return value; };
}

quint8 flagsOf(const QString& cipherText)
{
    return quint8(QByteArray::fromBase64(cipherText.toLatin1()).at(1));
}

// A cipher text of kKey around payload, as the settings file may hold one that
// the program did not write: version, flags, then the random byte, the
// payload's checksum and the payload, chained with the key's bytes.
QString cipherTextOf(char flags, const QByteArray& payload)
{
    const quint16 checksum = qChecksum(payload.constData(), uint(payload.size()));
    QByteArray chained = QByteArray(1, '\x5A') + char(checksum >> 8) + char(checksum & 0xFF) + payload;
    char previous = 0;
    for (int i = 0; i < chained.size(); ++i) {
        chained[i] = char(chained[i] ^ char(kKey >> (8 * (i % 8))) ^ previous);
        previous = chained[i];
    }
    return QString::fromLatin1((QByteArray("\x03") + flags + chained).toBase64());
}

// qCompress's form with another size in front.
QByteArray compressedWithStatedSize(const QByteArray& plain, quint32 stated)
{
    QByteArray data = qCompress(plain, 9);
    for (int i = 0; i < 4; ++i)
        data[i] = char(stated >> (24 - 8 * i));
    return data;
}

} // namespace

// Expected texts computed independently of the toolkit (zlib, CRC-16/X.25, Base64).
TEST(PasswordCipher, KnownAnswers)
{
    struct Case { QString plain; quint32 random; const char* cipher; };
    const Case cases[] = {
        {QStringLiteral("pa55word"), 0x5A, "AwK1zVavqdnPuTmGSQ=="},
        {QString(), 0x5A, "AwK1eNM="},
        {QString::fromUtf8("密码&=%"), 0x17, "AwL40TxQmFufPlC7LYE="},
    };
    for (const Case& c : cases) {
        PasswordCipher cipher(kKey, fixedByte(c.random));
        EXPECT_EQ(cipher.encryptText(c.plain), QLatin1String(c.cipher)) << c.plain.toStdString();
        EXPECT_EQ(cipher.decryptText(QLatin1String(c.cipher)), c.plain);
    }
}

TEST(PasswordCipher, CompressesOnlyWhenThatIsShorter)
{
    PasswordCipher cipher(kKey);
    const QString shortText = QStringLiteral("secret");
    const QString longText(200, QLatin1Char('x'));
    const QString shortCipher = cipher.encryptText(shortText);
    const QString longCipher = cipher.encryptText(longText);
    EXPECT_EQ(flagsOf(shortCipher), 0x02);
    EXPECT_EQ(flagsOf(longCipher), 0x03);
    EXPECT_LT(longCipher.size(), 100);
    EXPECT_EQ(cipher.decryptText(shortCipher), shortText);
    EXPECT_EQ(cipher.decryptText(longCipher), longText);
}

TEST(PasswordCipher, RandomByteMakesEachTextDifferent)
{
    quint32 next = 1;
    PasswordCipher cipher(kKey, [&next] { return next++; });
    const QString first = cipher.encryptText(QStringLiteral("pw"));
    const QString second = cipher.encryptText(QStringLiteral("pw"));
    EXPECT_NE(first, second);
    EXPECT_EQ(cipher.decryptText(first), QStringLiteral("pw"));
    EXPECT_EQ(cipher.decryptText(second), QStringLiteral("pw"));
}

TEST(PasswordCipher, RejectsWhatItDidNotWrite)
{
    PasswordCipher cipher(kKey, fixedByte(0x5A));
    QByteArray tampered = QByteArray::fromBase64("AwK1zVavqdnPuTmGSQ==");
    tampered[6] = char(tampered[6] ^ 0x01);
    QByteArray wrongVersion = QByteArray::fromBase64("AwK1zVavqdnPuTmGSQ==");
    wrongVersion[0] = 2;

    struct Case { const char* name; QString text; bool logged; PasswordCipher::Error error; };
    const Case cases[] = {
        {"too short", QString::fromLatin1(QByteArray("\x03\x02").toBase64()), false, PasswordCipher::NoError},
        {"not base64 of a cipher text", QStringLiteral("plain password"), true, PasswordCipher::UnknownVersion},
        {"wrong version", QString::fromLatin1(wrongVersion.toBase64()), true, PasswordCipher::UnknownVersion},
        {"checksum mismatch", QString::fromLatin1(tampered.toBase64()), false, PasswordCipher::IntegrityFailed},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(cipher.decryptText(c.text), QString()) << c.name;
        EXPECT_EQ(cipher.lastError(), c.error) << c.name;
        EXPECT_EQ(log.messages().contains(QStringLiteral("Invalid version or not a cyphertext.")), c.logged)
            << c.name;
    }
}

// The compressed form states the size it expands to, and the settings file may
// have been written by anyone: a stated size beyond any password is never
// reserved, and a text never expands beyond the size it states.
TEST(PasswordCipher, ExpandsNoMoreThanAPasswordTakes)
{
    struct Case { const char* name; QByteArray compressed; const char* plain; };
    const Case cases[] = {
        {"stated as it is", compressedWithStatedSize("pw", 2), "pw"},
        {"stated as 256 MiB", compressedWithStatedSize("pw", 256u << 20), ""},
        {"stated as 2 bytes, expands to 1 MiB", compressedWithStatedSize(QByteArray(1 << 20, 'x'), 2), ""},
        {"not a compressed stream", QByteArray("\0\0\0\x02xy", 6), ""},
    };
    for (const Case& c : cases) {
        PasswordCipher cipher(kKey);
        const QString plain = cipher.decryptText(cipherTextOf(0x03, c.compressed));
        EXPECT_TRUE(plain == QLatin1String(c.plain)) << c.name << ": " << plain.size() << " characters";
    }
}

TEST(PasswordCipher, AnotherKeyDoesNotDecipher)
{
    PasswordCipher writer(kKey);
    PasswordCipher reader(kKey ^ 1);
    EXPECT_EQ(reader.decryptText(writer.encryptText(QStringLiteral("pa55word"))), QString());
}

TEST(PasswordCipher, WithoutKeyGivesNothing)
{
    PasswordCipher cipher;
    LogCapture log;
    EXPECT_EQ(cipher.encryptText(QStringLiteral("pw")), QString());
    EXPECT_EQ(cipher.decryptText(QStringLiteral("AwK1eNM=")), QString());
    EXPECT_EQ(log.messages().count(QStringLiteral("No key set.")), 2);
}
