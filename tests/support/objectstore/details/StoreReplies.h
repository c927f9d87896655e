#pragma once

#include "TestHttpServer.h"

#include <QByteArray>
#include <QList>

namespace fake {

// The store's answers, with its XML bodies.
namespace StoreReplies {

struct ListedPart
{
    int number = 0;
    QByteArray etag;
    qint64 size = 0;
};

TestHttpServer::Reply error(int status, const QByteArray& code, const QByteArray& message);
TestHttpServer::Reply noSuchUpload();
TestHttpServer::Reply initiated(const QByteArray& bucket, const QByteArray& key, const QByteArray& uploadId);
TestHttpServer::Reply partStored(const QByteArray& etag);
TestHttpServer::Reply partListing(const QByteArray& bucket, const QByteArray& key, const QByteArray& uploadId,
                                  int marker, int nextMarker, int maxParts, bool truncated,
                                  const QList<ListedPart>& parts);
TestHttpServer::Reply completed(const QByteArray& bucket, const QByteArray& key, const QByteArray& etag);
// The whole object, or from the start of a "bytes=N-" range on (206).
TestHttpServer::Reply objectContent(const QByteArray& content, const QByteArray& range);

// reply with its body compressed as a server that compresses on the fly
// sends it: gzip, "Content-Encoding: gzip", the length that of the
// compressed bytes. A reply without a body stays as it is.
TestHttpServer::Reply gzipped(TestHttpServer::Reply reply);
// reply with its body compressed the same way but its head kept: no
// "Content-Encoding", or an empty one with emptyEncoding.
TestHttpServer::Reply gzippedSilently(TestHttpServer::Reply reply, bool emptyEncoding);

// The <Code> of an error body; empty for any other body.
QByteArray errorCodeOf(const QByteArray& body);

} // namespace StoreReplies

} // namespace fake
