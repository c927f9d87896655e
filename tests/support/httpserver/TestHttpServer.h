#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class HttpServerWorker;
struct HttpServerScript;
class QObject;
class QThread;

// An HTTP/1.1 server for tests, listening on 127.0.0.1 at a free port. It runs
// on its own thread, records every request (method, target, headers, body) and
// answers each one by script:
//   - setReply(path, reply): a fixed answer for a path (JSON, any status, a
//     delay, a body dripped byte by byte, or no answer at all);
//   - serveFile(path, route): a content host for one file, with "Range"
//     (206 and Content-Range) or ignoring it, pacing, a stall or a close in
//     the middle of the body;
//   - serveEndless(path, route): an answer whose body never ends, as fast as
//     the client reads it, with a length announced or none;
//   - setHandler(fn): a computed answer for every other path (called on the
//     server's thread).
// Paths without a script get 404. Every answer closes its connection.
class TestHttpServer
{
public:
    using Header = QPair<QByteArray, QByteArray>;

    struct Request
    {
        QByteArray method;
        QByteArray target;        // as sent: path and query
        QList<Header> headers;    // in the order sent
        QByteArray body;

        // The first header of that name (case-insensitive); empty when absent.
        QByteArray header(const QByteArray& name) const;
        bool hasHeader(const QByteArray& name) const;
        QByteArray path() const;  // target up to "?"
        QByteArray query() const; // target after "?", empty without one
        bool hasQuery() const;
        // The value of a form field (query or body text "k=v&..."), percent-decoded.
        static QString formValue(const QByteArray& form, const QString& key);
    };

    struct Reply
    {
        int status = 200;
        QList<Header> headers;
        QByteArray body;
        int delayMs = 0;     // wait this long before answering
        bool silent = false; // never answer; the connection stays open
        int dripMs = 0;      // send the body one byte every dripMs
        bool announcesLength = true; // false: no "Content-Length", the body ends with the connection

        static Reply json(const QByteArray& body, int status = 200);
        static Reply withStatus(int status, const QByteArray& body = QByteArray());
        static Reply noAnswer();
    };

    struct FileRoute
    {
        QByteArray content;
        bool honourRange = true;   // false: always 200 with the whole file
        int chunkSize = 16 * 1024; // body bytes per write
        int chunkDelayMs = 0;      // pause between writes
        qint64 stallAfter = -1;    // send this many body bytes, then nothing more
        qint64 closeAfter = -1;    // send this many body bytes, then close
    };

    struct EndlessRoute
    {
        int status = 200;
        QList<Header> headers;       // besides "Content-Type" and "Content-Length"
        qint64 announcedLength = -1; // the "Content-Length" sent; -1: none
        int chunkSize = 64 * 1024;   // filler bytes per write
        qint64 stallAfter = -1;      // send about this many body bytes, then nothing more
        // Answers only once the thread that made the server has run its
        // posted events after the request came: a client on that thread has
        // done the statements after its request by then. Without an event
        // loop running on that thread the answer never starts.
        bool afterTheClientGoesOn = false;

        // 8 TiB announced, then silence after a little: only a client that
        // reads the announcement ends such a download early.
        static EndlessRoute hugeAnnounced();
    };

    TestHttpServer();
    ~TestHttpServer();

    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by path.
    QString url(const QString& path = QStringLiteral("/")) const;

    void setReply(const QByteArray& path, const Reply& reply);
    void serveFile(const QByteArray& path, const FileRoute& route);
    void serveEndless(const QByteArray& path, const EndlessRoute& route);
    void setHandler(std::function<Reply(const Request&)> handler);

    // Body bytes the endless answers have handed to the kernel so far.
    qint64 endlessBytesSent() const;
    // What our HTTP client may have taken from a connection beyond the last
    // byte it wanted, besides what its socket holds: its read buffer
    // (ReplyLimits::kReadBufferBytes) three times over, the last part it
    // read (of which it wanted some), a part handed over to it and not read,
    // and one read from the socket and not handed over yet.
    static constexpr qint64 kClientReadsAhead = 3 * qint64(2) * 1024 * 1024;
    // What our HTTP client may read from a connection after the last byte it
    // wanted: what it reads ahead, and as much as its socket's receive buffer
    // holds, as large as this machine's kernel lets it grow (the most of
    // tcp_rmem: the socket does not set its size), as Qt reads an answer that
    // names no length as far as its socket holds at a time, past its read
    // buffer. Where a socket holds 32 MiB that is 38 MiB, below a picture's
    // bound (64 MiB), while what an endless answer sends past a stop goes
    // beyond it: a test that a download stops short of such a bound counts
    // what the program read (kxtest::bytesReadSoFar), not what the server
    // sent.
    static qint64 readPastAStop();
    // What an endless answer may still hand over after its client has
    // stopped reading: what the client may read, and what the connection's
    // two sockets hold, the server's send buffer and the client's receive
    // buffer, each as large as the kernel lets it grow (the most of tcp_wmem
    // and of tcp_rmem).
    static qint64 sentPastAStop();
    // Closes the connections of the endless answers now.
    void endEndlessAnswers();

    QList<Request> requests() const;
    int requestCount() const;
    void clearRequests();
    // Runs the caller's event loop until count requests have arrived in all;
    // false on time-out.
    bool waitForRequests(int count, int timeoutMs = 5000) const;

private:
    std::shared_ptr<HttpServerScript> m_script;
    QThread* m_thread = nullptr;
    HttpServerWorker* m_worker = nullptr;
    QObject* m_clientSide = nullptr; // lives on the thread that made the server
    quint16 m_port = 0;
};
