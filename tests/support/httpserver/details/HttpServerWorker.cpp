/*
 * Runs a local HTTP/1.1 test server on its own thread. listen() binds a free localhost port, and
 * accept() enters each connection into m_pending. readFrom() buffers bytes until the head and the
 * announced body have arrived, then dispatch() records the request and picks an answer from the
 * shared HttpServerScript under its lock. Fixed or handler replies go through answer(), file
 * routes through serve() and sendBody() (ranges, drips, stalls, early closes), and endless routes
 * through serveEndless() and startEndless() until endEndless() or shutdown() aborts them. Every
 * head says "Connection: close", and only one request is read per connection.
 */
#include "details/HttpServerWorker.h"

#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

using Header = TestHttpServer::Header;
using Reply = TestHttpServer::Reply;
using Request = TestHttpServer::Request;
using FileRoute = TestHttpServer::FileRoute;

// Marks a connection whose one request has been read.
const QByteArray kHandled = QByteArrayLiteral("\0handled");

// Gives the standard phrase for the codes this server produces; any other code, such as 204 or
// 403, gets the generic word "Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// The head of an answer; a contentLength of -1 announces none (the body ends
// with the connection).
QByteArray headBlock(int status, const QList<Header>& headers, qint64 contentLength)
{
    // For example, status 206 yields "HTTP/1.1 206 Partial Content\r\n".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    for (const Header& header : headers)
        head += header.first + ": " + header.second + "\r\n";
    // With -1 no length is sent, so the client can find the body's end only when the connection
    // closes, as the Connection header below announces.
    if (contentLength >= 0)
        head += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

// Parses "<method> <target> HTTP/1.1" and the header lines; false when malformed.
bool parseHead(const QByteArray& head, Request& request)
{
    // Splitting on '\n' leaves a trailing '\r' on each line; trimmed() removes it below.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // Exactly three space-separated words are needed: "GET /a HTTP/1.1" passes, while "GET /a"
    // fails and readFrom() answers 400; the version word itself is not checked.
    if (first.size() != 3)
        return false;
    request.method = first.at(0);
    request.target = first.at(1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        // Lines with no colon, or with one in the first position, are skipped rather than
        // rejected; repeated header names are all kept, in order.
        if (colon <= 0)
            continue;
        request.headers.append(Header(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }
    return true;
}

// The start offset of "bytes=N-" or "bytes=N-M"; -1 without a usable Range.
qint64 rangeStart(const Request& request)
{
    // For example, "bytes=100-199" yields 100; the end after the dash is never read, so serve()
    // sends from 100 to the end of the content.
    const QByteArray range = request.header("Range");
    if (!range.startsWith("bytes="))
        return -1;
    const QByteArray spec = range.mid(6);
    const int dash = spec.indexOf('-');
    // The suffix form "bytes=-500" has its dash at position 0 and counts as no range.
    if (dash <= 0)
        return -1;
    bool ok = false;
    // A start that is not a number, as in "bytes=x-", fails the conversion and yields -1.
    const qint64 start = spec.left(dash).toLongLong(&ok);
    return ok ? start : -1;
}

} // namespace

HttpServerWorker::HttpServerWorker(std::shared_ptr<HttpServerScript> script)
    : m_script(std::move(script))
{
}

quint16 HttpServerWorker::listen()
{
    // Port 0 lets the system choose a free port. The server is a child of this worker and goes
    // with it. A failed bind returns 0, a value a listening server never reports.
    m_server = new QTcpServer(this);
    connect(m_server, &QTcpServer::newConnection, this, &HttpServerWorker::accept);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        return 0;
    return m_server->serverPort();
}

void HttpServerWorker::shutdown()
{
    if (m_server)
        m_server->close();
    // The keys are taken and the map is cleared before aborting. A disconnected signal raised by
    // abort() then finds no entry and does not also schedule deleteLater on a socket deleted here.
    const QList<QTcpSocket*> sockets = m_pending.keys();
    m_pending.clear();
    for (QTcpSocket* socket : sockets) {
        socket->abort();
        delete socket;
    }
}

void HttpServerWorker::endEndless()
{
    // Copies and clears the list first; the QPointers skip sockets already destroyed. After
    // abort() the socket is no longer connected, so startEndless's sendNext stops writing.
    const QList<QPointer<QTcpSocket>> sockets = m_endless;
    m_endless.clear();
    for (const QPointer<QTcpSocket>& socket : sockets)
        if (socket)
            socket->abort();
}

void HttpServerWorker::accept()
{
    // Drains every queued connection, each starting with an empty buffer. On disconnect the entry
    // is removed and the socket deleted later; the remove() result keeps this from touching a
    // socket that shutdown() already freed.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (m_pending.remove(socket))
                socket->deleteLater();
        });
    }
}

void HttpServerWorker::readFrom(QTcpSocket* socket)
{
    // Sockets no longer in m_pending, because they were shut down or disconnected, are ignored.
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    // Once a request has been taken, the buffer holds this marker, and later bytes are read only
    // to be dropped.
    if (it.value() == kHandled) {
        socket->readAll(); // one request per connection
        return;
    }
    // Data may arrive in pieces, so the buffer grows until the blank line that ends the head is
    // present.
    it.value() += socket->readAll();
    const QByteArray& buffer = it.value();
    const int headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    Request request;
    if (!parseHead(buffer.left(headEnd), request)) {
        it.value() = kHandled;
        answer(socket, Reply::withStatus(400));
        return;
    }
    // A missing or non-numeric Content-Length reads as 0. For example, with headEnd 50 and length
    // 10, the buffer must hold at least 64 bytes (head, 4-byte separator, body) before the request
    // is dispatched.
    const qint64 length = request.header("Content-Length").toLongLong();
    if (buffer.size() - headEnd - 4 < length)
        return;
    request.body = buffer.mid(headEnd + 4, int(length));
    // buffer refers to the stored value itself, so the body must be copied out, as on the line
    // before, ahead of the marker replacing it.
    it.value() = kHandled;
    dispatch(socket, request);
}

void HttpServerWorker::dispatch(QTcpSocket* socket, const Request& request)
{
    // Only copies are taken under the lock, so the handler and all socket writes run without
    // holding the script. The lookup order is file routes, then endless routes, then fixed
    // replies, then the handler; an unmatched path with no handler gets 404.
    const QByteArray path = request.path();
    Reply reply = Reply::withStatus(404);
    FileRoute route;
    bool isFile = false;
    TestHttpServer::EndlessRoute endless;
    bool isEndless = false;
    std::function<Reply(const Request&)> handler;
    {
        QMutexLocker guard(&m_script->lock);
        // Every parsed request is recorded, including those answered 404; malformed heads never
        // reach this point.
        m_script->requests.append(request);
        if (m_script->files.contains(path)) {
            route = m_script->files.value(path);
            isFile = true;
        } else if (m_script->endless.contains(path)) {
            endless = m_script->endless.value(path);
            isEndless = true;
        } else if (m_script->replies.contains(path)) {
            reply = m_script->replies.value(path);
        } else {
            handler = m_script->handler;
        }
    }
    if (isFile)
        serve(socket, request, route);
    else if (isEndless)
        serveEndless(socket, endless);
    else
        answer(socket, handler ? handler(request) : reply);
}

void HttpServerWorker::answer(QTcpSocket* socket, const Reply& reply)
{
    // A silent reply writes nothing and leaves the connection open until the client or shutdown()
    // ends it.
    if (reply.silent)
        return;
    // The QPointer lets a delayed send notice that the socket was deleted in the meantime, for
    // example after the client disconnected.
    QPointer<QTcpSocket> target(socket);
    auto send = [this, target, reply] {
        if (!target)
            return;
        target->write(headBlock(reply.status, reply.headers, reply.announcesLength ? reply.body.size() : -1));
        // A drip reuses sendBody with one-byte chunks. For example, dripMs 5 and a 3-byte body
        // send bytes at 0, 5 and 10 ms.
        if (reply.dripMs > 0) {
            FileRoute drip;
            drip.chunkSize = 1;
            drip.chunkDelayMs = reply.dripMs;
            sendBody(target, reply.body, 0, drip);
            return;
        }
        target->write(reply.body);
        target->disconnectFromHost();
    };
    // The delay holds back the whole answer, head included; because the timer's context is this
    // worker, the send is dropped if the worker goes away.
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
}

void HttpServerWorker::serve(QTcpSocket* socket, const Request& request, const FileRoute& route)
{
    const qint64 size = route.content.size();
    const qint64 start = route.honourRange ? rangeStart(request) : -1;
    QList<Header> headers{Header("Content-Type", "application/octet-stream")};
    if (start >= size) {
        headers.append(Header("Content-Range", "bytes */" + QByteArray::number(size)));
        Reply unsatisfiable = Reply::withStatus(416);
        unsatisfiable.headers = headers;
        answer(socket, unsatisfiable);
        return;
    }
    int status = 200;
    QByteArray body = route.content;
    // For example, a 10-byte file with "bytes=4-" gets status 206, bytes 4 to 9, "Content-Range:
    // bytes 4-9/10" and Content-Length 6.
    if (start >= 0) {
        status = 206;
        body = route.content.mid(int(start));
        const QByteArray range = "bytes " + QByteArray::number(start) + '-' + QByteArray::number(size - 1) + '/'
            + QByteArray::number(size);
        headers.append(Header("Content-Range", range));
    }
    // The head always goes out at once; only the body is subject to the route's chunking, delay,
    // stall and close limits.
    socket->write(headBlock(status, headers, body.size()));
    sendBody(socket, body, 0, route);
}

void HttpServerWorker::sendBody(QTcpSocket* socket, QByteArray body, qint64 sent, FileRoute route)
{
    // The limit is the smallest of the body size, stallAfter and closeAfter, with negative values
    // ignored. With a chunk delay, each later chunk is sent from a timer that calls back in with
    // the new offset; body and route are copied into it so they outlive this call. For example, 10
    // bytes with chunkSize 4 and a 20 ms delay go out as 4 bytes now, 4 at 20 ms and 2 at 40 ms.
    qint64 limit = body.size();
    if (route.stallAfter >= 0)
        limit = qMin(limit, route.stallAfter);
    if (route.closeAfter >= 0)
        limit = qMin(limit, route.closeAfter);
    const int chunk = qMax(1, route.chunkSize);
    while (sent < limit) {
        const qint64 length = qMin<qint64>(chunk, limit - sent);
        socket->write(body.constData() + sent, length);
        sent += length;
        if (route.chunkDelayMs > 0 && sent < limit) {
            QPointer<QTcpSocket> target(socket);
            QTimer::singleShot(route.chunkDelayMs, this, [this, target, body, sent, route] {
                if (target)
                    sendBody(target, body, sent, route);
            });
            return;
        }
    }
    // For example, closeAfter 3 on a 10-byte body closes after 3 bytes, while stallAfter 3 sends 3
    // bytes and then keeps the connection open.
    if (sent == body.size() || (route.closeAfter >= 0 && sent >= route.closeAfter))
        socket->disconnectFromHost();
    // Otherwise the body stalls: the connection stays open and silent.
}

void HttpServerWorker::serveEndless(QTcpSocket* socket, const TestHttpServer::EndlessRoute& route)
{
    // Registering the socket lets endEndless() cut it off later, including when the start is still
    // waiting for the round trip below.
    m_endless.append(socket);
    if (!route.afterTheClientGoesOn) {
        startEndless(socket, route);
        return;
    }
    // There and back: the client's thread runs its events (the statements
    // after its request are done by then), and the answer starts here.
    QPointer<QTcpSocket> target(socket);
    // The outer call is queued to clientSide's thread, and the inner one is queued back to this
    // worker, the thread the socket belongs to and where startEndless must run.
    QMetaObject::invokeMethod(m_script->clientSide, [this, target, route] {
        QMetaObject::invokeMethod(this, [this, target, route] {
            // Ended by endEndlessAnswers() before it started.
            if (target && target->state() == QAbstractSocket::ConnectedState)
                startEndless(target, route);
        });
    });
}

// Writes the next chunk whenever the one before has left, until the client
// goes away (or, with stallAfter, the body has reached it: the connection
// then stays open and silent). What is counted as sent is what the kernel
// has taken, head aside: what sits in this socket's own write buffer (a chunk
// at most) has not left the server.
void HttpServerWorker::startEndless(QTcpSocket* socket, const TestHttpServer::EndlessRoute& route)
{
    // The chunk is at least one byte of 'e'. queued is shared through a shared_ptr because
    // sendNext is copied into the signal handler. sendNext refuses while a whole chunk still waits
    // in the write buffer, so bytesWritten drives each next write.
    const QByteArray chunk(qMax(1, route.chunkSize), 'e');
    const qint64 stallAfter = route.stallAfter;
    auto queued = std::make_shared<qint64>(0);
    auto sendNext = [socket, chunk, stallAfter, queued] {
        if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesToWrite() >= chunk.size())
            return;
        // For example, with chunkSize 4 and stallAfter 10, writes at queued 0, 4 and 8 go through,
        // so 12 bytes are queued and then writing stops.
        if (stallAfter >= 0 && *queued >= stallAfter)
            return;
        const qint64 written = socket->write(chunk);
        if (written > 0)
            *queued += written;
    };
    // The route's headers follow the default Content-Type, and announcedLength may be -1 to send
    // no length at all.
    const QByteArray head = headBlock(route.status,
                                      QList<Header>{Header("Content-Type", "application/octet-stream")} + route.headers,
                                      route.announcedLength);
    // bytesWritten counts the head and the body together; headLeft takes the head's bytes first.
    // For example, with a 90-byte head, a report of 100 bytes adds 10 to endlessSent.
    auto headLeft = std::make_shared<qint64>(head.size());
    std::atomic<qint64>* total = &m_script->endlessSent;
    // The socket is the context, so the handler is disconnected when the socket is deleted.
    connect(socket, &QTcpSocket::bytesWritten, socket, [headLeft, total, sendNext](qint64 written) {
        const qint64 ofHead = qMin(written, *headLeft);
        *headLeft -= ofHead;
        *total += written - ofHead;
        sendNext();
    });
    // After this head write, sendNext writes the first chunk now only if the buffered head is
    // smaller than a chunk; otherwise bytesWritten starts the flow.
    socket->write(head);
    sendNext();
}
