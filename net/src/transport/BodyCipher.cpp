/*
 * Encrypts and decrypts message bodies with a 16-cycle TEA block cipher over 8-byte blocks,
 * chained so that each block depends on the previous plain and cipher blocks. encryptBody wraps
 * the text in a stream sized to a multiple of 8: a head byte holding the pad count, random pad and
 * salt bytes, the text, then seven zero bytes. It then enciphers that stream block by block.
 * decryptBody undoes the chain, reads the pad count from the first deciphered byte and checks the
 * trailing zeros before cutting out the text. Both reject a key whose size is not kBodyKeySize
 * before reading it.
 */
#include "details/BodyCipher.h"

#include <cstdlib>
#include <cstring>

namespace hxr {
namespace {

// Added to the round sum once per cycle; teaDecrypt starts from kDelta * kCycles, the sum after
// the last encryption cycle (the product wraps modulo 2^32 just as the repeated additions do).
constexpr std::uint32_t kDelta = 0x9E3779B9u;
constexpr int kCycles = 16;
constexpr int kBlock = 8;
constexpr int kSaltBytes = 2;
// These zeros are what decryptBody checks, so a wrong key or a damaged body is rejected rather
// than returned as garbage.
constexpr int kTrailingZeros = 7;
// Head byte, salt and trailing zeros around the plain text.
constexpr int kOverhead = 1 + kSaltBytes + kTrailingZeros;

// Big-endian, like writeWord, so the block layout does not depend on the host's byte order.
std::uint32_t readWord(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void writeWord(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 24);
    p[1] = std::uint8_t(v >> 16);
    p[2] = std::uint8_t(v >> 8);
    p[3] = std::uint8_t(v);
}

struct Key
{
    std::uint32_t k[4];
    // Reads 16 bytes as four big-endian words; callers compare the key size with kBodyKeySize
    // first.
    explicit Key(const QByteArray& bytes)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        for (int i = 0; i < 4; ++i)
            k[i] = readWord(p + 4 * i);
    }
};

void teaEncrypt(const Key& key, const std::uint8_t* in, std::uint8_t* out)
{
    std::uint32_t y = readWord(in), z = readWord(in + 4), sum = 0;
    const std::uint32_t* k = key.k;
    for (int i = 0; i < kCycles; ++i) {
        sum += kDelta;
        y += ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
        z += ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
    }
    writeWord(out, y);
    writeWord(out + 4, z);
}

// The exact inverse of teaEncrypt: the cycles run backwards, undoing z before y and stepping sum
// down after each cycle.
void teaDecrypt(const Key& key, const std::uint8_t* in, std::uint8_t* out)
{
    std::uint32_t y = readWord(in), z = readWord(in + 4), sum = kDelta * kCycles;
    const std::uint32_t* k = key.k;
    for (int i = 0; i < kCycles; ++i) {
        z -= ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
        y -= ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
        sum -= kDelta;
    }
    writeWord(out, y);
    writeWord(out + 4, z);
}

// Used only when the caller passes no random source; it takes the low byte of std::rand(), so its
// sequence follows whatever srand seeded.
std::uint8_t libcRandomByte()
{
    return std::uint8_t(std::rand() & 0xFF);
}

} // namespace

int encryptBody(const QByteArray& plain, const QByteArray& key, QByteArray& out, const RandomByteSource& random)
{
    if (key.size() != kBodyKeySize)
        return kEncryptBadKey;
    out.clear();
    if (plain.isEmpty())
        return 0;

    const auto nextRandom = [&random]() { return random ? random() : libcRandomByte(); };
    const int n = plain.size();
    // The pad makes the stream a whole number of blocks. For example, n = 5 gives (5 + 10) % 8 =
    // 7, so pad = 1 and total = 16; n = 6 gives pad 0 and total 16; n = 1 gives pad 5 and total
    // 16.
    int pad = (n + kOverhead) % kBlock;
    if (pad != 0)
        pad = kBlock - pad;
    const int total = n + kOverhead + pad;

    // The plain stream: head byte carrying the pad count, pad and salt, text, zeros.
    QByteArray stream(total, '\0');
    auto* s = reinterpret_cast<std::uint8_t*>(stream.data());
    int at = 0;
    // The top five bits are random and the low three hold the pad count (0 to 7), which
    // decryptBody reads back with & 7.
    s[at++] = std::uint8_t((nextRandom() & 0xF8) | pad);
    for (int i = 0; i < pad + kSaltBytes; ++i)
        s[at++] = nextRandom();
    // The seven bytes after the text stay zero from the stream's initialisation.
    std::memcpy(s + at, plain.constData(), size_t(n));

    const Key k(key);
    out.resize(total);
    auto* o = reinterpret_cast<std::uint8_t*>(out.data());
    // Both start at zero, so the first block is enciphered on its own and comes out unmasked.
    std::uint8_t prevCipher[kBlock] = {};
    std::uint8_t prevPlain[kBlock] = {};
    // For each block, x = plain XOR previous cipher block, and the output = E(x) XOR previous x;
    // keeping x in prevPlain is what lets decryption peel the mask off again.
    for (int block = 0; block < total; block += kBlock) {
        std::uint8_t x[kBlock];
        for (int i = 0; i < kBlock; ++i)
            x[i] = s[block + i] ^ prevCipher[i];
        teaEncrypt(k, x, o + block);
        for (int i = 0; i < kBlock; ++i) {
            o[block + i] ^= prevPlain[i];
            prevPlain[i] = x[i];
            prevCipher[i] = o[block + i];
        }
    }
    return 0;
}

int decryptBody(const QByteArray& cipher, const QByteArray& key, QByteArray& out)
{
    out.clear();
    if (key.size() != kBodyKeySize)
        return kDecryptBadKey;
    const int m = cipher.size();
    if (m == 0)
        return 0;
    // Non-empty input must be whole blocks, and at least two of them, because even a one-byte text
    // makes a 16-byte stream.
    if (m % kBlock != 0 || m < 2 * kBlock)
        return kDecryptMalformed;

    const Key k(key);
    const auto* c = reinterpret_cast<const std::uint8_t*>(cipher.constData());
    QByteArray stream(m, '\0');
    auto* s = reinterpret_cast<std::uint8_t*>(stream.data());

    std::uint8_t chain[kBlock];  // the deciphered block before the output mask
    // The first block has no mask and no previous cipher block, so it deciphers straight to the
    // first plain block, which carries the pad count.
    teaDecrypt(k, c, chain);
    std::memcpy(s, chain, kBlock);
    const int pad = chain[0] & 7;
    // For example, m = 16 with pad 5 leaves 16 - 5 - 10 = 1 text byte; a negative result means the
    // head byte cannot be right.
    const int plainLength = m - pad - kOverhead;
    if (plainLength < 0)
        return kDecryptMalformed;

    // Inverts the chain: x_i = D(c_i XOR x_(i-1)), and plain = x_i XOR c_(i-1); chain carries x
    // from one block to the next.
    for (int block = kBlock; block < m; block += kBlock) {
        std::uint8_t x[kBlock];
        for (int i = 0; i < kBlock; ++i)
            x[i] = c[block + i] ^ chain[i];
        teaDecrypt(k, x, chain);
        for (int i = 0; i < kBlock; ++i)
            s[block + i] = chain[i] ^ c[block - kBlock + i];
    }

    const int start = 1 + pad + kSaltBytes;
    // start + plainLength always equals m - 7, so this loop checks exactly the seven trailing
    // zeros.
    for (int i = start + plainLength; i < m; ++i) {
        if (s[i] != 0)
            return kDecryptMalformed;
    }
    // The head byte, pad and salt are dropped; only the text is returned.
    out = stream.mid(start, plainLength);
    return 0;
}

} // namespace hxr
