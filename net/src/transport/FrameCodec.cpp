/*
 * Builds request frames and reads reply frames for the socket. A frame holds a start byte and a
 * big-endian 32-bit length that counts the whole frame. Then come the command, uin, a fixed word,
 * sequence, channel, a 32-bit check and a result byte, followed by zeroed fields, the version, 17
 * zero bytes, the body and an end byte. encodePacket fills in the check last, and readFrame pulls
 * a header and then the rest from a ByteSource. openReplyBody decides from the check field whether
 * a reply body still needs decrypting.
 */
#include "details/FrameCodec.h"

#include "details/BodyCipher.h"

#include <zlib.h>

namespace hxr {
namespace {

void appendU8(QByteArray& out, std::uint8_t v)
{
    out.append(char(v));
}

void appendU16(QByteArray& out, std::uint16_t v)
{
    const char bytes[2] = {char(v >> 8), char(v)};
    out.append(bytes, 2);
}

// Every multi-byte field is big-endian, matching readU16 and readU32.
void appendU32(QByteArray& out, std::uint32_t v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

std::uint16_t readU16(const std::uint8_t* p)
{
    return std::uint16_t((p[0] << 8) | p[1]);
}

std::uint32_t readU32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace

QByteArray encodePacket(const Packet& packet, std::uint32_t checkStart)
{
    QByteArray frame;
    frame.reserve(packet.body.size() + kFrameOverhead);
    appendU8(frame, kStartByte);
    // The length counts every byte from the start byte through the end byte, not just the body.
    appendU32(frame, std::uint32_t(packet.body.size() + kFrameOverhead));
    appendU16(frame, packet.command);
    appendU32(frame, packet.uin);
    appendU16(frame, kFixedWord);
    appendU32(frame, packet.sequence);
    appendU16(frame, packet.channel);
    appendU32(frame, 0);  // check, filled in below
    appendU8(frame, 0);   // result
    appendU32(frame, 0);
    appendU32(frame, 0);
    appendU16(frame, 0);
    appendU32(frame, 0);
    appendU32(frame, 0);
    appendU16(frame, 0);
    appendU32(frame, packet.version);
    frame.append(17, '\0');
    frame.append(packet.body);
    appendU8(frame, kEndByte);

    // A CRC-32 over the whole frame, computed while the check field is still zero, with checkStart
    // as the starting value. The result is then written into that field.
    const auto check = std::uint32_t(
        crc32(checkStart, reinterpret_cast<const Bytef*>(frame.constData()), uInt(frame.size())));
    auto* p = reinterpret_cast<std::uint8_t*>(frame.data()) + kCheckOffset;
    p[0] = std::uint8_t(check >> 24);
    p[1] = std::uint8_t(check >> 16);
    p[2] = std::uint8_t(check >> 8);
    p[3] = std::uint8_t(check);
    return frame;
}

// Decodes only the fields up to the result byte; the offsets match what encodePacket writes.
FrameHeader decodeHeader(const std::uint8_t* h)
{
    FrameHeader header;
    header.start = h[0];
    header.length = readU32(h + 1);
    header.command = readU16(h + 5);
    header.uin = readU32(h + 7);
    header.fixedWord = readU16(h + 11);
    header.sequence = readU32(h + 13);
    header.channel = readU16(h + 17);
    header.check = readU32(h + 19);
    header.result = h[23];
    return header;
}

int readFrame(ByteSource& source, ReplyFrame& frame, int& detail,
              const std::function<void(const FrameHeader&)>& onHeader)
{
    // Each receive waits at most 3 seconds, and the socket's own receive deadline may cut that
    // shorter.
    constexpr int kWaitSeconds = 3;
    std::uint8_t head[kHeaderSize];
    const int got = source.recvAll(reinterpret_cast<char*>(head), kHeaderSize, kWaitSeconds);
    if (got != kHeaderSize) {
        // detail keeps the socket's negative code when there is one; a short read with no error
        // gives the frame code itself.
        detail = got < 0 ? got : kFrameHeadNotReceived;
        return kFrameHeadNotReceived;
    }
    if (head[0] != kStartByte) {
        detail = int(std::int8_t(head[0]));
        return kFrameBadStart;
    }
    const FrameHeader header = decodeHeader(head);
    // Runs before the length is checked, so even a header that is then rejected gets reported.
    if (onHeader)
        onHeader(header);

    // The rest includes the end byte. A length smaller than the header wraps to a huge unsigned
    // value and fails the kMaxReplyRest test; a rest of 0 would leave no end byte at all.
    const std::uint32_t rest = header.length - std::uint32_t(kHeaderSize);
    if (rest == 0 || rest > kMaxReplyRest) {
        detail = int(rest);
        return kFrameBadLength;
    }
    QByteArray body(int(rest), Qt::Uninitialized);
    const int received = source.recvAll(body.data(), int(rest), kWaitSeconds);
    if (received != int(rest)) {
        detail = received < 0 ? received : kFrameBodyNotReceived;
        return kFrameBodyNotReceived;
    }
    const char end = body.at(int(rest) - 1);
    if (std::uint8_t(end) != kEndByte) {
        detail = int(std::int8_t(end));
        return kFrameBadEnd;
    }
    // Drops the end byte; the body is left as the server sent it, possibly still encrypted.
    body.chop(1);
    frame.header = header;
    frame.body = body;
    frame.sequence = header.sequence;
    frame.result = header.result;
    detail = 0;
    return 0;
}

// A check equal to kPlainBodyCheck marks a body that was sent unencrypted and is returned as is.
// Any other value means decryptBody's result and code apply.
int openReplyBody(std::uint32_t check, const QByteArray& body, const QByteArray& key, QByteArray& data)
{
    if (check == kPlainBodyCheck) {
        data = body;
        return 0;
    }
    return decryptBody(body, key, data);
}

} // namespace hxr
