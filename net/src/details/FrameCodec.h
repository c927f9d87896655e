#pragma once

#include "BackendCommands.h"
#include "DVNCommunicationGlobal.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

// The frame that carries every request, reply, heartbeat and push over the
// backend connection: a 65-byte big-endian header, the body and an end byte.
namespace hxr {

constexpr int kHeaderSize = 65;
constexpr int kFrameOverhead = kHeaderSize + 1;
constexpr std::uint8_t kStartByte = 0x02;
constexpr std::uint8_t kEndByte = 0x03;
constexpr std::uint16_t kFixedWord = 4;
constexpr int kCheckOffset = 19;
// A reply whose check field holds this value carries a plain body.
constexpr std::uint32_t kPlainBodyCheck = 0x04D7262Eu;
// The most a reply may carry after its header: body plus end byte.
constexpr std::uint32_t kMaxReplyRest = 2048000u;
constexpr std::uint16_t kHeartbeatCommand = CmdHeartbeat;
constexpr std::uint16_t kPushCommand = CmdServerPush;

// Frame read failures (the socket is closed after each).
constexpr int kFrameHeadNotReceived = -1;
constexpr int kFrameBadStart = -2;
constexpr int kFrameBadLength = -3;
constexpr int kFrameBodyNotReceived = -4;
constexpr int kFrameBadEnd = -5;

// One outgoing frame before encoding; body is already enciphered.
struct Packet
{
    QByteArray body;
    std::uint32_t uin = 0;
    std::uint16_t command = 0;
    std::uint16_t channel = 0;
    std::uint32_t version = 0;
    std::uint32_t sequence = 0;
    QByteArray output;
};

// Builds the complete frame; the check value is the CRC-32 of the whole frame
// (check field zero) continued from checkStart.
DVNCOMM_TEST_EXPORT QByteArray encodePacket(const Packet& packet, std::uint32_t checkStart);

struct FrameHeader
{
    std::uint8_t start = 0;
    std::uint32_t length = 0;
    std::uint16_t command = 0;
    std::uint32_t uin = 0;
    std::uint16_t fixedWord = 0;
    std::uint32_t sequence = 0;
    std::uint16_t channel = 0;
    std::uint32_t check = 0;
    std::uint8_t result = 0;
};

struct ReplyFrame
{
    FrameHeader header;
    QByteArray body;  // as received: enciphered unless check is kPlainBodyCheck
    std::uint32_t sequence = 0;
    int result = 0;
};

// Where frames are read from: the socket, or a buffer in tests and fuzzing.
class DVNCOMM_TEST_EXPORT ByteSource
{
public:
    // Reads exactly n bytes waiting at most timeoutSeconds for each chunk; returns
    // n or a negative code.
    virtual int recvAll(char* buffer, int n, int timeoutSeconds) = 0;

protected:
    ~ByteSource() = default;
};

// Decodes offsets 0..23 of a header (no checks).
DVNCOMM_TEST_EXPORT FrameHeader decodeHeader(const std::uint8_t* header);

// Reads one frame. Returns 0 or kFrame* codes; detail receives what the log
// line of the failure shows (socket code, offending byte, or the length rest).
// onHeader sees every header that starts with the right byte.
DVNCOMM_TEST_EXPORT int readFrame(ByteSource& source, ReplyFrame& frame, int& detail,
                                  const std::function<void(const FrameHeader&)>& onHeader = {});

// The data of a reply or push: the body unchanged when check marks it plain,
// else the deciphered body. Returns 0 or the decipher failure (data empty).
DVNCOMM_TEST_EXPORT int openReplyBody(std::uint32_t check, const QByteArray& body, const QByteArray& key, QByteArray& data);

} // namespace hxr
