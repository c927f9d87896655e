/*
 * Helpers for the web client tests: a sink that records each report of a transfer, a MachineInfo
 * that serves fixed values while it lives, and functions that build expected values, file contents
 * and a compressed reply.
 */
#include "HttpTestSupport.h"

#include "TestHttpServer.h"
#include "WaitUntil.h"

#include <QFile>
#include <QNetworkInterface>

void RecordingSink::response(qint64 done, qint64 total)
{
    // Appends one pair per call, in the order the transfer reports them.
    progress.append({done, total});
}

void RecordingSink::finished(int code, const QString& uploadId)
{
    codes.append(code);
    uploadIds.append(uploadId);
}

bool RecordingSink::waitFinished(int timeoutMs) const
{
    // Returns at the first finished() call, since that is what makes codes non-empty.
    return waitUntil([this] { return !codes.isEmpty(); }, timeoutMs);
}

FixedMachineInfo::FixedMachineInfo(const QString& family, int systemVersion)
    : m_family(family)
    , m_systemVersion(systemVersion)
{
    // The destructor installs nullptr, not whatever was installed before this object.
    MachineInfo::install(this);
}

FixedMachineInfo::~FixedMachineInfo()
{
    MachineInfo::install(nullptr);
}

QString expectedInterfaceName()
{
    // The first interface with a non-empty name wins; with none, the result is empty.
    for (const QNetworkInterface& networkInterface : QNetworkInterface::allInterfaces()) {
        QString name = networkInterface.name();
        if (!name.isEmpty())
            return name.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    }
    return QString();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray patternedContent(int size)
{
    QByteArray content(size, Qt::Uninitialized);
    // A 32-bit xorshift with a fixed non-zero seed (xorshift from zero stays zero), so each call
    // with the same size gives the same bytes.
    quint32 state = 2463534242u;
    for (int i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        content[i] = char(state);
    }
    return content;
}

TestHttpServer::Reply compressedAnswer(int inflated)
{
    TestHttpServer::Reply reply;
    // qCompress gives the length in four bytes and then a zlib stream, which
    // is what HTTP calls "deflate".
    reply.body = qCompress(QByteArray(inflated, '\0'), 9).mid(4);
    reply.headers.append(TestHttpServer::Header("Content-Type", "application/octet-stream"));
    reply.headers.append(TestHttpServer::Header("Content-Encoding", "deflate"));
    return reply;
}
