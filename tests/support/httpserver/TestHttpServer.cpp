/*
 * Implements the test side of the HTTP server: request helpers, reply builders, and the object
 * that owns the server's thread. Scripts (replies, files, endless routes, handler) are written
 * into the shared HttpServerScript under its lock, and the worker reads them from there; recorded
 * requests come back the same way. The constructor returns only once the worker listens, so port()
 * is valid at once. Quitting the thread makes its finished signal delete the worker. The buffer
 * bounds read the kernel's TCP limits once per process.
 */
#include "TestHttpServer.h"

#include "WaitUntil.h"
#include "details/HttpServerWorker.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QUrl>

QByteArray TestHttpServer::Request::header(const QByteArray& name) const
{
    // The first match wins; later headers of the same name are never returned.
    for (const Header& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

bool TestHttpServer::Request::hasHeader(const QByteArray& name) const
{
    for (const Header& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray TestHttpServer::Request::path() const
{
    // Splits at the first "?": "/a?b?c" gives path "/a" and query "b?c".
    const int mark = target.indexOf('?');
    return mark < 0 ? target : target.left(mark);
}

QByteArray TestHttpServer::Request::query() const
{
    const int mark = target.indexOf('?');
    return mark < 0 ? QByteArray() : target.mid(mark + 1);
}

bool TestHttpServer::Request::hasQuery() const
{
    // Not the same as a non-empty query(): "/a?" has a query, and that query is empty.
    return target.contains('?');
}

QString TestHttpServer::Request::formValue(const QByteArray& form, const QString& key)
{
    // "+" becomes a space before percent-decoding, so an encoded "%2B" stays a plus: "a+b%2Bc"
    // decodes to "a b+c".
    auto decode = [](QByteArray text) { return QUrl::fromPercentEncoding(text.replace('+', ' ')); };
    for (const QByteArray& pair : form.split('&')) {
        const int equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        // The first pair with that name wins. A pair without "=" and a missing key both give an
        // empty QString, so they cannot be told apart.
        if (decode(name) == key)
            return equals < 0 ? QString() : decode(pair.mid(equals + 1));
    }
    return QString();
}

TestHttpServer::Reply TestHttpServer::Reply::json(const QByteArray& body, int status)
{
    Reply reply;
    reply.status = status;
    reply.headers.append(Header("Content-Type", "application/json"));
    reply.body = body;
    return reply;
}

TestHttpServer::Reply TestHttpServer::Reply::withStatus(int status, const QByteArray& body)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

TestHttpServer::Reply TestHttpServer::Reply::noAnswer()
{
    Reply reply;
    reply.silent = true;
    return reply;
}

TestHttpServer::EndlessRoute TestHttpServer::EndlessRoute::hugeAnnounced()
{
    EndlessRoute route;
    // 8 << 40 bytes is 8 TiB; silence follows after 16 KiB.
    route.announcedLength = qint64(8) << 40;
    route.stallAfter = 16 * 1024;
    return route;
}

TestHttpServer::TestHttpServer()
    : m_script(std::make_shared<HttpServerScript>())
    , m_thread(new QThread)
    , m_worker(new HttpServerWorker(m_script))
    , m_clientSide(new QObject)
{
    // Set before the thread starts, so the worker sees it from its first event on.
    m_script->clientSide = m_clientSide;
    m_thread->setObjectName(QStringLiteral("TestHttpServer"));
    m_worker->moveToThread(m_thread);
    // The worker goes on its own thread as that thread ends, called directly
    // rather than through an event: a server that outlives the application
    // object (one kept for a whole test program) has no event delivered on
    // its thread any more.
    HttpServerWorker* worker = m_worker;
    QObject::connect(m_thread, &QThread::finished, m_thread, [worker] {
        worker->shutdown();
        delete worker;
    }, Qt::DirectConnection);
    m_thread->start();
    // Blocks until listen has run on the server's thread; a port of 0 leaves isListening() false.
    QMetaObject::invokeMethod(m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

TestHttpServer::~TestHttpServer()
{
    // What m_clientSide still holds for the worker runs on this thread, so
    // not while the worker goes; the calls still queued go with it.
    Q_ASSERT(m_clientSide->thread() == QThread::currentThread());
    // wait returns only once the thread has ended, and with it the finished handler that shuts
    // down and deletes the worker; only then are the thread and m_clientSide deleted.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    delete m_clientSide;
}

QString TestHttpServer::url(const QString& path) const
{
    // The path is appended as given, so it should start with "/".
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void TestHttpServer::setReply(const QByteArray& path, const Reply& reply)
{
    // The lock keeps the worker, which reads the script on its own thread, from seeing a half-made
    // change.
    QMutexLocker guard(&m_script->lock);
    m_script->replies.insert(path, reply);
}

void TestHttpServer::serveFile(const QByteArray& path, const FileRoute& route)
{
    QMutexLocker guard(&m_script->lock);
    m_script->files.insert(path, route);
}

void TestHttpServer::serveEndless(const QByteArray& path, const EndlessRoute& route)
{
    QMutexLocker guard(&m_script->lock);
    m_script->endless.insert(path, route);
}

void TestHttpServer::setHandler(std::function<Reply(const Request&)> handler)
{
    QMutexLocker guard(&m_script->lock);
    m_script->handler = std::move(handler);
}

qint64 TestHttpServer::endlessBytesSent() const
{
    // An atomic counter, read without the lock.
    return m_script->endlessSent.load();
}

namespace {

// The most a TCP socket's buffer grows to when its program leaves its size
// to the kernel: the last of the three numbers of /proc/sys/net/ipv4/<name>.
qint64 mostOfTcpBuffer(const char* name)
{
    QFile file(QStringLiteral("/proc/sys/net/ipv4/%1").arg(QLatin1String(name)));
    const QList<QByteArray> sizes =
        file.open(QIODevice::ReadOnly) ? file.readAll().simplified().split(' ') : QList<QByteArray>();
    bool ok = false;
    const qint64 most = sizes.size() == 3 ? sizes.last().toLongLong(&ok) : 0;
    // Rather than fall back to a guess, the test program stops when the limits cannot be read, for
    // instance where /proc has no such file.
    if (!ok || most <= 0)
        qFatal("TestHttpServer: cannot read the socket buffer sizes in %s", qPrintable(file.fileName()));
    return most;
}

} // namespace

qint64 TestHttpServer::readPastAStop()
{
    // A function-local static is computed once, on first use. With a tcp_rmem maximum of 32 MiB
    // this is 6 + 32 = 38 MiB.
    static const qint64 most = kClientReadsAhead + mostOfTcpBuffer("tcp_rmem");
    return most;
}

qint64 TestHttpServer::sentPastAStop()
{
    // With a tcp_wmem maximum of 4 MiB and a tcp_rmem maximum of 32 MiB this is 38 + 4 + 32 = 74
    // MiB.
    static const qint64 most = readPastAStop() + mostOfTcpBuffer("tcp_wmem") + mostOfTcpBuffer("tcp_rmem");
    return most;
}

void TestHttpServer::endEndlessAnswers()
{
    HttpServerWorker* worker = m_worker;
    // Blocking, so the connections are closed by the time the call returns.
    QMetaObject::invokeMethod(m_worker, [worker] { worker->endEndless(); }, Qt::BlockingQueuedConnection);
}

QList<TestHttpServer::Request> TestHttpServer::requests() const
{
    QMutexLocker guard(&m_script->lock);
    // A copy, taken under the lock, that later requests do not change.
    return m_script->requests;
}

int TestHttpServer::requestCount() const
{
    QMutexLocker guard(&m_script->lock);
    return m_script->requests.size();
}

void TestHttpServer::clearRequests()
{
    QMutexLocker guard(&m_script->lock);
    m_script->requests.clear();
}

bool TestHttpServer::waitForRequests(int count, int timeoutMs) const
{
    // The count includes every request since the last clearRequests, not only those after this
    // call.
    return waitUntil([this, count] { return requestCount() >= count; }, timeoutMs);
}

