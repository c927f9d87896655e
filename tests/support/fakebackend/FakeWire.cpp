/*
 * Implements the backend's half of the wire format: a bit-by-bit CRC-32, a 16-round TEA block
 * cipher chained with feedback in both directions, and the fixed 65-byte frame header. encipher
 * pads the text and chains its 8-byte blocks through Tea::forward. decipher undoes that chain
 * through Tea::backward and then checks the padding. Both read the key as four big-endian words,
 * so it must hold at least 16 bytes. parseHeader and buildFrame read and write the header fields
 * at fixed big-endian offsets.
 */
#include "FakeWire.h"

namespace fake {
namespace {

constexpr std::uint32_t kGolden = 0x9E3779B9u;
constexpr unsigned kRounds = 16;

// Reads eight bytes big-endian; storeBlock writes them in the same order, so the two round-trip.
std::uint64_t loadBlock(const char* p)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | std::uint8_t(p[i]);
    return v;
}

void storeBlock(char* p, std::uint64_t v)
{
    for (int i = 7; i >= 0; --i) {
        p[i] = char(v & 0xFF);
        v >>= 8;
    }
}

struct Tea
{
    std::uint32_t a, b, c, d;
    explicit Tea(const QByteArray& key)
        : a(beWord(key, 0)), b(beWord(key, 4)), c(beWord(key, 8)), d(beWord(key, 12))
    {
    }
    std::uint64_t forward(std::uint64_t block) const
    {
        std::uint32_t left = std::uint32_t(block >> 32), right = std::uint32_t(block);
        std::uint32_t total = 0;
        for (unsigned round = 0; round < kRounds; ++round) {
            total += kGolden;
            left += ((right << 4) + a) ^ (right + total) ^ ((right >> 5) + b);
            right += ((left << 4) + c) ^ (left + total) ^ ((left >> 5) + d);
        }
        return (std::uint64_t(left) << 32) | right;
    }
    std::uint64_t backward(std::uint64_t block) const
    {
        std::uint32_t left = std::uint32_t(block >> 32), right = std::uint32_t(block);
        // Starts from the sum forward reaches after all 16 rounds (the product wraps modulo 2^32)
        // and undoes the rounds in reverse order, right half first.
        std::uint32_t total = kGolden * kRounds;
        for (unsigned round = 0; round < kRounds; ++round) {
            right -= ((left << 4) + c) ^ (left + total) ^ ((left >> 5) + d);
            left -= ((right << 4) + a) ^ (right + total) ^ ((right >> 5) + b);
            total -= kGolden;
        }
        return (std::uint64_t(left) << 32) | right;
    }
};

void putBe(QByteArray& out, std::uint64_t value, int width)
{
    // Writes the low width bytes of value, most significant first: 0x1234 with width 2 appends
    // 0x12 then 0x34.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

} // namespace

std::uint32_t beWord(const QByteArray& bytes, int at)
{
    std::uint32_t v = 0;
    // Reads bytes at..at+3 big-endian, so the array must hold at least at+4 bytes.
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | std::uint8_t(bytes.at(at + i));
    return v;
}

std::uint32_t crc32From(std::uint32_t start, const QByteArray& bytes)
{
    // Inverting on entry and on exit lets a later call pass an earlier result as start and
    // continue the same checksum; start 0 gives the plain CRC.
    std::uint32_t crc = ~start;
    for (char ch : bytes) {
        crc ^= std::uint8_t(ch);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray encipher(const QByteArray& plain, const QByteArray& key, const std::function<std::uint8_t()>& random)
{
    if (plain.isEmpty())
        return QByteArray();
    const Tea tea(key);
    // Pads so that 1 + fill + 2 + size + 7 is a multiple of 8. For 5 bytes, (8 - 15 % 8) % 8 = 1
    // and the stream is 16 bytes; for 6 bytes, fill is 0 and the stream is again 16.
    const int fill = (8 - (plain.size() + 10) % 8) % 8;
    QByteArray stream;
    // The low three bits carry fill for decipher to read back; the top five bits are random.
    stream.append(char((random() & 0xF8) | fill));
    for (int i = 0; i < fill + 2; ++i)
        stream.append(char(random()));
    stream.append(plain);
    stream.append(QByteArray(7, '\0'));

    QByteArray out(stream.size(), '\0');
    std::uint64_t lastCipher = 0, lastMixed = 0;
    for (int at = 0; at < stream.size(); at += 8) {
        // Each block is XORed with the previous cipher block before encryption, and the result
        // with the previous pre-encryption value; both start at zero.
        const std::uint64_t mixed = loadBlock(stream.constData() + at) ^ lastCipher;
        const std::uint64_t cipher = tea.forward(mixed) ^ lastMixed;
        storeBlock(out.data() + at, cipher);
        lastMixed = mixed;
        lastCipher = cipher;
    }
    return out;
}

bool decipher(const QByteArray& cipher, const QByteArray& key, QByteArray& plain)
{
    plain.clear();
    if (cipher.isEmpty())
        return true;
    // 16 is the shortest output encipher makes: a single byte gets fill 5 and 16 bytes in all.
    if (cipher.size() < 16 || cipher.size() % 8 != 0 || key.size() != 16)
        return false;
    const Tea tea(key);
    QByteArray stream(cipher.size(), '\0');
    std::uint64_t mixed = 0, lastCipher = 0;
    for (int at = 0; at < cipher.size(); at += 8) {
        const std::uint64_t block = loadBlock(cipher.constData() + at);
        // Reverses the chain: block ^ previous mixed gives forward(mixed), and mixed ^ previous
        // cipher block gives the plain block.
        mixed = tea.backward(block ^ mixed);
        storeBlock(stream.data() + at, mixed ^ lastCipher);
        lastCipher = block;
    }
    const int fill = std::uint8_t(stream.at(0)) & 7;
    // Removes the 3 leading bytes, the fill and the 7 trailing zeros; a negative length means the
    // fill bits do not fit the text.
    const int length = cipher.size() - fill - 10;
    if (length < 0 || stream.right(7) != QByteArray(7, '\0'))
        return false;
    plain = stream.mid(3 + fill, length);
    return true;
}

WireHeader parseHeader(const QByteArray& frame)
{
    WireHeader h;
    // Each 16-bit field is read as the low half of the 4-byte word that ends at it; command at
    // bytes 5-6 comes from the word at 3. version is read at 44, so the frame needs at least 48
    // bytes.
    h.length = beWord(frame, 1);
    h.command = std::uint16_t(beWord(frame, 3) & 0xFFFF);
    h.uin = beWord(frame, 7);
    h.word = std::uint16_t(beWord(frame, 9) & 0xFFFF);
    h.sequence = beWord(frame, 13);
    h.channel = std::uint16_t(beWord(frame, 15) & 0xFFFF);
    h.check = beWord(frame, 19);
    h.result = std::uint8_t(frame.at(23));
    h.version = beWord(frame, 44);
    return h;
}

QByteArray buildFrame(const WireHeader& header, const QByteArray& body)
{
    QByteArray frame;
    frame.append(char(0x02));
    // The length counts the whole frame: a 16-byte body gives 16 + 65 + 1 = 82.
    putBe(frame, std::uint32_t(body.size() + kHead + 1), 4);
    putBe(frame, header.command, 2);
    putBe(frame, header.uin, 4);
    // The word field is always written as 4, whatever header.word holds.
    putBe(frame, 4, 2);
    putBe(frame, header.sequence, 4);
    putBe(frame, header.channel, 2);
    putBe(frame, header.check, 4);
    frame.append(char(header.result));
    // Pads the 24 bytes written so far with zeros up to the 65-byte head, so the bytes parseHeader
    // reads as version stay zero.
    frame.append(QByteArray(kHead - frame.size(), '\0'));
    frame.append(body);
    frame.append(char(0x03));
    return frame;
}

} // namespace fake
