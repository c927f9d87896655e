// Frame encoding, the body cipher and the frame reader, against known answers
// computed with an independent implementation, and over scripted bad frames.
#include "details/BodyCipher.h"
#include "details/FrameCodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using namespace hxr;

namespace {

const QByteArray kKey("0123456789abcdef");

// The random source of the known answers: 0x13, 0x38, 0x5d, ... (low bytes).
RandomByteSource counterFrom(unsigned start)
{
    // The counter lives in a shared_ptr so every copy of the returned function advances the same
    // value: starting at 0x13, the calls yield 0x13, then 0x13 + 0x25 = 0x38, and so on, keeping
    // only the low byte.
    auto value = std::make_shared<unsigned>(start);
    return [value]() {
        const auto byte = std::uint8_t(*value & 0xFF);
        *value += 0x25;
        return byte;
    };
}

struct CipherVector
{
    QByteArray plain;
    const char* cipherHex;
};

TEST(BodyCipher, KnownAnswers)
{
    // The expected hex was produced with counterFrom(0x13) as the random source, so encryption is
    // repeatable; decryption needs no random source.
    const CipherVector vectors[] = {
        {QByteArray("A"), "c58a639672245f668061414a2c697894"},
        {QByteArray("hello world!!"), "b718db5c073e34e41d3adb486112380dd611cd191b333fbb"},
        {QByteArray(7, '\0'), "efe1f3ca59f89bc0fa38b750447b376497b896becbaf2e35"},
    };
    for (const CipherVector& v : vectors) {
        QByteArray cipher;
        ASSERT_EQ(encryptBody(v.plain, kKey, cipher, counterFrom(0x13)), 0);
        EXPECT_EQ(cipher.toHex().toStdString(), v.cipherHex) << v.plain.toHex().constData();
        QByteArray plain;
        ASSERT_EQ(decryptBody(QByteArray::fromHex(v.cipherHex), kKey, plain), 0);
        EXPECT_EQ(plain, v.plain);
    }
}

TEST(BodyCipher, RoundTripsOverManyLengths)
{
    // A fixed seed makes the random bodies the same on every run, so a failing length can be
    // reproduced.
    std::srand(7);
    for (int n = 0; n <= 300; ++n) {
        QByteArray plain(n, Qt::Uninitialized);
        for (int i = 0; i < n; ++i)
            plain[i] = char(std::rand());
        QByteArray cipher, back;
        ASSERT_EQ(encryptBody(plain, kKey, cipher), 0);
        // The cipher is the plain length plus 10, rounded up to a multiple of 8, and an empty body
        // stays empty: n = 1 gives (1 + 17) / 8 * 8 = 16, n = 6 gives 23 / 8 * 8 = 16, n = 7 gives
        // 24.
        const int expectedSize = n == 0 ? 0 : ((n + 10 + 7) / 8) * 8;
        ASSERT_EQ(cipher.size(), expectedSize) << n;
        ASSERT_EQ(decryptBody(cipher, kKey, back), 0) << n;
        ASSERT_EQ(back, plain) << n;
    }
    // 2047999 bytes is the largest body the frame reader accepts (see "largest body" in
    // ScriptedFrames).
    const QByteArray big(2047999, 'x');
    QByteArray cipher, back;
    ASSERT_EQ(encryptBody(big, kKey, cipher), 0);
    ASSERT_EQ(decryptBody(cipher, kKey, back), 0);
    EXPECT_EQ(back, big);
}

TEST(BodyCipher, SizesAndSaltedOutput)
{
    QByteArray out;
    encryptBody(QByteArray(1, 'a'), kKey, out);
    EXPECT_EQ(out.size(), 16);
    encryptBody(QByteArray(6, 'a'), kKey, out);
    EXPECT_EQ(out.size(), 16);
    encryptBody(QByteArray(7, 'a'), kKey, out);
    EXPECT_EQ(out.size(), 24);
    EXPECT_EQ(encryptBody(QByteArray(), kKey, out), 0);
    EXPECT_TRUE(out.isEmpty());

    QByteArray first, second, a, b;
    // Two random sources salt the same text differently, so the ciphers differ but both decrypt to
    // the same plain text.
    encryptBody("same text", kKey, first, counterFrom(1));
    encryptBody("same text", kKey, second, counterFrom(2));
    EXPECT_NE(first, second);
    ASSERT_EQ(decryptBody(first, kKey, a), 0);
    ASSERT_EQ(decryptBody(second, kKey, b), 0);
    EXPECT_EQ(a, b);
}

TEST(BodyCipher, ErrorCodes)
{
    QByteArray valid, out;
    ASSERT_EQ(encryptBody("some body text", kKey, valid), 0);
    QByteArray tampered = valid;
    // Flipping one bit of the last byte is reported as malformed ("trailing zeros broken"), not as
    // a key error.
    tampered[tampered.size() - 1] = char(tampered.at(tampered.size() - 1) ^ 0x40);

    struct Case
    {
        const char* name;
        QByteArray input;
        QByteArray key;
        int expected;
    };
    // A key of any length but 16 is a bad key, while a 16-byte wrong key is only seen as
    // malformed. Inputs that are not a multiple of 8, or a single 8-byte block, are also
    // malformed.
    const Case cases[] = {
        {"short key", valid, QByteArray("0123456789abcde"), kDecryptBadKey},
        {"long key", valid, QByteArray("0123456789abcdefg"), kDecryptBadKey},
        {"15 bytes", QByteArray(15, 'c'), kKey, kDecryptMalformed},
        {"20 bytes", QByteArray(20, 'c'), kKey, kDecryptMalformed},
        {"one block", valid.left(8), kKey, kDecryptMalformed},
        {"trailing zeros broken", tampered, kKey, kDecryptMalformed},
        {"other key", valid, QByteArray("fedcba9876543210"), kDecryptMalformed},
        {"empty", QByteArray(), kKey, 0},
    };
    for (const Case& c : cases) {
        // Output is preset to "stale" so each case also proves decryptBody empties its output, on
        // errors as well as on success.
        out = "stale";
        EXPECT_EQ(decryptBody(c.input, c.key, out), c.expected) << c.name;
        EXPECT_TRUE(out.isEmpty()) << c.name;
    }
    EXPECT_EQ(encryptBody("x", QByteArray("short"), out), kEncryptBadKey);
}

TEST(FrameEncoding, KnownFrames)
{
    Packet packet;
    packet.body = QByteArray("\x01\x02\x03", 3);
    packet.uin = 12345;
    packet.command = 0x0101;
    packet.sequence = 42;
    packet.channel = 1000;
    packet.version = 7;
    // The second argument of encodePacket feeds the check field; CheckChangesWithEveryField shows
    // that changing it changes the check.
    EXPECT_EQ(encodePacket(packet, 0x5A17C3E9u).toHex().toStdString(),
              "020000004501010000303900040000002a03e87eec0389000000000000000000000000000000"
              "00000000000000000007000000000000000000000000000000000001020303");

    Packet heartbeat;
    heartbeat.uin = 777;
    heartbeat.command = kHeartbeatCommand;
    heartbeat.sequence = 0xFFFFFFFEu;
    heartbeat.channel = 1000;
    const QByteArray frame = encodePacket(heartbeat, 0);
    // With an empty body a frame is 66 bytes, the smallest length the reader accepts.
    ASSERT_EQ(frame.size(), 66);
    EXPECT_EQ(frame.toHex().toStdString(),
              "0200000042ffff000003090004fffffffe03e83177032b000000000000000000000000000000"
              "00000000000000000000000000000000000000000000000000000003");
}

TEST(FrameEncoding, CheckChangesWithEveryField)
{
    Packet base;
    base.body = QByteArray(40, 'b');
    base.command = 300;
    base.uin = 5;
    base.sequence = 6;
    base.channel = 1000;
    base.version = 3;
    const std::uint32_t start = 0x5A17C3E9u;
    // The four check bytes at kCheckOffset must change when any single field, the last body byte,
    // or the start value changes.
    const QByteArray check = encodePacket(base, start).mid(kCheckOffset, 4);

    std::vector<Packet> variants(6, base);
    variants[0].command = 301;
    variants[1].uin = 4;
    variants[2].sequence = 7;
    variants[3].channel = 1001;
    variants[4].version = 2;
    variants[5].body[39] = 'c';
    for (size_t i = 0; i < variants.size(); ++i)
        EXPECT_NE(encodePacket(variants[i], start).mid(kCheckOffset, 4), check) << i;
    EXPECT_NE(encodePacket(base, start + 1).mid(kCheckOffset, 4), check);

    const QByteArray empty = encodePacket(Packet(), start);
    EXPECT_EQ(empty.size(), 66);
    EXPECT_EQ(empty.at(65), '\x03');
    // A default packet still gives a full 66-byte frame: bytes 48 to 64 are zero and the last byte
    // is the end byte 0x03.
    EXPECT_EQ(empty.mid(48, 17), QByteArray(17, '\0'));
}

// Serves a byte string as a socket would; asking for more than is left fails
// like a socket time-out.
class BufferSource final : public ByteSource
{
public:
    explicit BufferSource(QByteArray data) : m_data(std::move(data)) {}
    // The time-out argument is ignored. A short read consumes nothing and returns -32, which is
    // the detail the reader reports for a cut-off header or body.
    int recvAll(char* buffer, int n, int) override
    {
        if (m_data.size() - m_at < n)
            return -32;
        std::memcpy(buffer, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }

private:
    QByteArray m_data;
    int m_at = 0;
};

// Builds a reply frame by hand: the start byte, a big-endian length at bytes 1 to 4, command,
// sequence, a big-endian check at 19 to 22, and result. The default plain check lets the body pass
// without deciphering.
QByteArray replyFrame(std::uint32_t length, const QByteArray& bodyAndEnd, std::uint32_t check = kPlainBodyCheck,
                      std::uint8_t start = kStartByte)
{
    QByteArray frame(kHeaderSize, '\0');
    auto* h = reinterpret_cast<std::uint8_t*>(frame.data());
    h[0] = start;
    h[1] = std::uint8_t(length >> 24);
    h[2] = std::uint8_t(length >> 16);
    h[3] = std::uint8_t(length >> 8);
    h[4] = std::uint8_t(length);
    h[5] = 0x01;  // command 0x0102
    h[6] = 0x02;
    h[16] = 9;  // sequence 9
    h[19] = std::uint8_t(check >> 24);
    h[20] = std::uint8_t(check >> 16);
    h[21] = std::uint8_t(check >> 8);
    h[22] = std::uint8_t(check);
    h[23] = 3;  // result
    return frame + bodyAndEnd;
}

TEST(FrameReader, ScriptedFrames)
{
    const QByteArray maxBody(2047999, 'm');
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int expected;
        int detail;
    };
    // The length counts the whole frame, so 66 to 2048065 (a 2047999-byte body plus 66) are
    // accepted. The detail is the length minus 65 as unsigned, wrapped to int: 10 gives a negative
    // number and 2048066 gives 2048001.
    const Case cases[] = {
        {"empty body", replyFrame(66, "\x03"), 0, 0},
        {"largest body", replyFrame(2048065, maxBody + '\x03'), 0, 0},
        {"length 65", replyFrame(65, "\x03"), kFrameBadLength, 0},
        {"length below 65", replyFrame(10, "\x03"), kFrameBadLength, int(10u - 65u)},
        {"length 2048066", replyFrame(2048066, maxBody + "m\x03"), kFrameBadLength, 2048001},
        {"bad start", replyFrame(66, "\x03", kPlainBodyCheck, 0x82), kFrameBadStart, -126},
        {"bad end", replyFrame(68, "ab\x04"), kFrameBadEnd, 4},
        {"short header", replyFrame(66, "\x03").left(40), kFrameHeadNotReceived, -32},
        {"short body", replyFrame(70, "abc"), kFrameBodyNotReceived, -32},
    };
    for (const Case& c : cases) {
        BufferSource source(c.bytes);
        ReplyFrame frame;
        // Detail is preset so a case expecting 0 proves the reader writes it.
        int detail = 12345;
        int headers = 0;
        EXPECT_EQ(readFrame(source, frame, detail, [&headers](const FrameHeader&) { ++headers; }), c.expected)
            << c.name;
        EXPECT_EQ(detail, c.detail) << c.name;
        if (c.expected == 0) {
            EXPECT_EQ(frame.sequence, 9u);
            EXPECT_EQ(frame.result, 3);
            EXPECT_EQ(frame.header.command, 0x0102);
            EXPECT_EQ(frame.body.size(), c.bytes.size() - kFrameOverhead);
        }
        // The header callback runs once only when the start byte was right and the whole header
        // arrived; a bad start (detail -126, the byte 0x82 as a signed char) and a short header
        // never reach it.
        EXPECT_EQ(headers, c.expected == kFrameBadStart || c.expected == kFrameHeadNotReceived ? 0 : 1) << c.name;
    }
}

TEST(FrameReader, ReplyBodyPlainOrEnciphered)
{
    QByteArray data;
    EXPECT_EQ(openReplyBody(kPlainBodyCheck, "plain", kKey, data), 0);
    EXPECT_EQ(data, "plain");
    // An empty body deciphers to an empty body, whatever the check.
    EXPECT_EQ(openReplyBody(0x12345678u, QByteArray(), kKey, data), 0);
    EXPECT_TRUE(data.isEmpty());

    QByteArray cipher;
    ASSERT_EQ(encryptBody("secret", kKey, cipher), 0);
    // Any check other than kPlainBodyCheck makes the body be deciphered with the key, and an
    // undecipherable body leaves the data empty.
    EXPECT_EQ(openReplyBody(0x1u, cipher, kKey, data), 0);
    EXPECT_EQ(data, "secret");
    EXPECT_EQ(openReplyBody(0x1u, "not a cipher", kKey, data), kDecryptMalformed);
    EXPECT_TRUE(data.isEmpty());
}

} // namespace
