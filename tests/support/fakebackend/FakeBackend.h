#pragma once

#include "BackendCommands.h"
#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

// A backend socket server for tests: listens on 127.0.0.1 (ephemeral port),
// checks every request frame byte for byte against the wire format, records the
// decoded requests, and answers by script. Pushes and dropped connections are
// made at will. Runs on a thread of its own; every call is thread-safe.
namespace fake {

// One request as the backend received it.
struct Request
{
    std::uint16_t command = 0;
    std::uint32_t uin = 0;
    std::uint32_t sequence = 0;
    std::uint16_t channel = 0;
    std::uint32_t version = 0;
    QByteArray body;          // deciphered
    pb_req_t_req message;     // the body parsed (empty for heartbeats)

    bool isHeartbeat() const { return command == CmdHeartbeat; }
    // The string arguments in order (integers travel as decimal text).
    QStringList args() const;
};

// What the backend does with one request.
struct Reply
{
    enum class Kind {
        Answer,        // a reply frame
        Silence,       // no answer at all
        BadStart,      // a reply whose first byte is wrong
        BadEnd,        // a reply whose end byte is wrong
        BadLength,     // a reply whose length field is 65
        CloseMidFrame, // half a reply, then the connection closes
        Close,         // the connection closes without an answer
        Trickle,       // the reply one byte at a time, byteIntervalMs apart
    };
    enum class Body { Enciphered, Plain, Undecipherable };

    Kind kind = Kind::Answer;
    int result = 0;
    QByteArray body;
    Body form = Body::Enciphered;
    int delayMs = 0;
    int byteIntervalMs = 0;  // Kind::Trickle: the pause between two bytes
    int command = -1;  // the reply frame's command; -1 answers with the request's
    // Bodies pushed (CmdServerPush) right after the answer, in order, as a
    // backend announces what the request changed.
    QList<QByteArray> pushes;

    static Reply message(const google::protobuf::MessageLite& reply, int result = 0);
    static Reply code(int result);
    static Reply of(Kind kind);
};

struct Settings
{
    // The values client and backend share (the client's defaults unless a test
    // configures both sides otherwise).
    QByteArray key = QByteArray("Vq3#kR8!mZ5@tL2$");
    std::uint32_t checkStart = 0x5A17C3E9u;
    // Header fields every request must carry (-1: not checked).
    std::int64_t channel = 1000;
    std::int64_t version = -1;
};

class FakeBackend
{
public:
    explicit FakeBackend(Settings settings = Settings());
    ~FakeBackend();

    FakeBackend(const FakeBackend&) = delete;
    FakeBackend& operator=(const FakeBackend&) = delete;

    // Starts listening on 127.0.0.1; false when no socket could be bound.
    bool start(std::uint16_t port = 0);
    void stop();
    std::uint16_t port() const;

    // Writes "config/kexon" (this backend, version, and any further server keys
    // such as "api") and, when the cipher settings differ from the client's
    // defaults, "config/config", below programFolder.
    bool writeClientConfig(const QString& programFolder, int version = 7,
                           const QJsonObject& serverKeys = QJsonObject()) const;

    // Scripts. A request takes the first queued reply of its command, else the
    // standing reply of its command, else the handler's, else the default reply
    // (an empty answer with result 0). Heartbeats are answered with an empty
    // frame of the same sequence unless answerHeartbeats(false).
    void queueReply(int command, const Reply& reply);
    void setReply(int command, const Reply& reply);
    // Drops the standing reply of the command: the handler answers it again.
    void clearReply(int command);
    // The handler runs on the backend thread and must not call back into it.
    void setHandler(std::function<Reply(const Request&)> handler);
    void setDefaultReply(const Reply& reply);
    void answerHeartbeats(bool answer);
    // Every answer to command waits delayMs more (0: no more), whatever makes
    // it: the request is carried out at once and its answer comes late, as
    // from a backend that stalled after doing the work.
    void delayAnswers(int command, int delayMs);
    // Answers to requests of the command (with the pushes that follow them)
    // are kept, in order, until releaseReplies(command) sends them: a test
    // sees for certain what the client does while its answer is on its way.
    // Other frames pass them.
    void holdReplies(int command);
    void releaseReplies(int command);

    // Sends a push (CmdServerPush) on the current connection; false before the
    // first connection.
    bool push(const QByteArray& body, int result = 0, Reply::Body form = Reply::Body::Enciphered,
              std::uint32_t sequence = 0);
    // Closes the current connection (the client may connect again).
    void dropClient();

    QList<Request> requests() const;             // in arrival order, heartbeats included
    QList<Request> requests(int command) const;
    // Waits until at least count requests (of command, or any when -1) arrived.
    bool waitForRequests(int count, int timeoutMs, int command = -1) const;
    // Frames that broke the wire format, one line each; empty when all were right.
    QStringList verificationErrors() const;
    int connectionCount() const;
    void clear();

private:
    class Server;
    std::unique_ptr<Server> m_server;
};

} // namespace fake
