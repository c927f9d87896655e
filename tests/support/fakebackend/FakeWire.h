#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>

// The backend's side of the wire format, written on its own (it shares no code
// with the client), so that tests check the client against the format itself.
namespace fake {

constexpr std::uint32_t kPlainMarker = 0x04D7262Eu;
constexpr int kHead = 65;

// CRC-32 (IEEE 802.3, reflected) continuing from start, bit by bit.
std::uint32_t crc32From(std::uint32_t start, const QByteArray& bytes);

// The TEA feedback cipher of the frame bodies. random gives the padding bytes.
QByteArray encipher(const QByteArray& plain, const QByteArray& key, const std::function<std::uint8_t()>& random);
// False when the text is malformed (length, padding or trailing zeros).
bool decipher(const QByteArray& cipher, const QByteArray& key, QByteArray& plain);

struct WireHeader
{
    std::uint32_t length = 0;
    std::uint16_t command = 0;
    std::uint32_t uin = 0;
    std::uint16_t word = 0;
    std::uint32_t sequence = 0;
    std::uint16_t channel = 0;
    std::uint32_t check = 0;
    std::uint8_t result = 0;
    std::uint32_t version = 0;
};

std::uint32_t beWord(const QByteArray& bytes, int at);
WireHeader parseHeader(const QByteArray& frame);

// A frame as the backend sends it: header, body and end byte. check is written
// as given (the client verifies none).
QByteArray buildFrame(const WireHeader& header, const QByteArray& body);

} // namespace fake
