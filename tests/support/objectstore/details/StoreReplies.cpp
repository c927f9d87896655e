/*
 * Builds the store's HTTP answers: XML documents for errors and for the multipart results, answers
 * that carry only an ETag for stored parts, object bytes with an open-ended Range, and gzip
 * wrappers that compress an answer already built. Each XML answer carries the same Content-Type
 * and a fixed request id. errorCodeOf reads the Code back out of an error document.
 */
#include "details/StoreReplies.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

#include <functional>

namespace fake {

namespace StoreReplies {

namespace {

using Reply = TestHttpServer::Reply;
using Header = TestHttpServer::Header;

// Replaces body by its gzip form, as a server that compresses on the fly
// sends it; false when zlib fails.
bool gzipBody(QByteArray& body)
{
    z_stream stream{};
    // A window of 15 bits plus 16: a gzip header and trailer around the data.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound gives an upper bound for the whole input, so one deflate call with Z_FINISH
    // must end the stream; any other result counts as a failure.
    QByteArray compressed(int(deflateBound(&stream, uLong(body.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(body.data());
    stream.avail_in = uInt(body.size());
    stream.next_out = reinterpret_cast<Bytef*>(compressed.data());
    stream.avail_out = uInt(compressed.size());
    const int result = deflate(&stream, Z_FINISH);
    // total_out is the real compressed length; the buffer is cut to it before the stream is
    // released.
    compressed.resize(int(stream.total_out));
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return false;
    body = compressed;
    return true;
}

Reply xmlReply(int status, const std::function<void(QXmlStreamWriter&)>& write)
{
    QByteArray body;
    QXmlStreamWriter xml(&body);
    // writeStartDocument puts the XML declaration before whatever the caller writes.
    xml.writeStartDocument();
    write(xml);
    xml.writeEndDocument();
    Reply reply = Reply::withStatus(status, body);
    reply.headers.append(Header("Content-Type", "application/xml"));
    reply.headers.append(Header("x-oss-request-id", "5C4A1B2E3D4F5A6B7C8D9E0F"));
    return reply;
}

void element(QXmlStreamWriter& xml, const char* name, const QByteArray& text)
{
    // Text is decoded as UTF-8, so keys with non-ASCII bytes are written as characters and escaped
    // by the writer where XML needs it.
    xml.writeTextElement(QLatin1String(name), QString::fromUtf8(text));
}

} // namespace

Reply error(int status, const QByteArray& code, const QByteArray& message)
{
    return xmlReply(status, [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("Error"));
        element(xml, "Code", code);
        element(xml, "Message", message);
        element(xml, "RequestId", "5C4A1B2E3D4F5A6B7C8D9E0F");
        element(xml, "HostId", "127.0.0.1");
        xml.writeEndElement();
    });
}

Reply noSuchUpload()
{
    return error(404, "NoSuchUpload", "The specified upload does not exist.");
}

Reply initiated(const QByteArray& bucket, const QByteArray& key, const QByteArray& uploadId)
{
    return xmlReply(200, [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("InitiateMultipartUploadResult"));
        element(xml, "Bucket", bucket);
        element(xml, "Key", key);
        element(xml, "UploadId", uploadId);
        xml.writeEndElement();
    });
}

Reply partStored(const QByteArray& etag)
{
    Reply reply = Reply::withStatus(200);
    reply.headers.append(Header("ETag", etag));
    return reply;
}

Reply partListing(const QByteArray& bucket, const QByteArray& key, const QByteArray& uploadId, int marker,
                  int nextMarker, int maxParts, bool truncated, const QList<ListedPart>& parts)
{
    return xmlReply(200, [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("ListPartsResult"));
        element(xml, "Bucket", bucket);
        element(xml, "Key", key);
        element(xml, "UploadId", uploadId);
        element(xml, "PartNumberMarker", QByteArray::number(marker));
        element(xml, "NextPartNumberMarker", QByteArray::number(nextMarker));
        element(xml, "MaxParts", QByteArray::number(maxParts));
        // When true, the client is to ask again with NextPartNumberMarker as its marker to get the
        // rest.
        element(xml, "IsTruncated", truncated ? "true" : "false");
        for (const ListedPart& part : parts) {
            xml.writeStartElement(QStringLiteral("Part"));
            element(xml, "PartNumber", QByteArray::number(part.number));
            // Each part reports the same fixed modification time.
            element(xml, "LastModified", "2024-01-01T00:00:00.000Z");
            element(xml, "ETag", part.etag);
            element(xml, "Size", QByteArray::number(part.size));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    });
}

Reply completed(const QByteArray& bucket, const QByteArray& key, const QByteArray& etag)
{
    return xmlReply(200, [&](QXmlStreamWriter& xml) {
        xml.writeStartElement(QStringLiteral("CompleteMultipartUploadResult"));
        // The Location names the host without a port.
        element(xml, "Location", "http://127.0.0.1/" + bucket + '/' + key);
        element(xml, "Bucket", bucket);
        element(xml, "Key", key);
        element(xml, "ETag", etag);
        xml.writeEndElement();
    });
}

Reply objectContent(const QByteArray& content, const QByteArray& range)
{
    // Only the form "bytes=N-" is read; "bytes=4-7", a suffix range or garbage leaves start at -1,
    // and the whole object comes with 200.
    qint64 start = -1;
    if (range.startsWith("bytes=") && range.endsWith('-')) {
        bool ok = false;
        // For example "bytes=4-" is 8 bytes long, so mid(6, 1) takes "4".
        start = range.mid(6, range.size() - 7).toLongLong(&ok);
        if (!ok)
            start = -1;
    }
    if (start >= content.size()) {
        Reply unsatisfiable = Reply::withStatus(416);
        unsatisfiable.headers.append(Header("Content-Range", "bytes */" + QByteArray::number(content.size())));
        return unsatisfiable;
    }
    Reply reply = Reply::withStatus(start >= 0 ? 206 : 200, start >= 0 ? content.mid(int(start)) : content);
    reply.headers.append(Header("Content-Type", "application/octet-stream"));
    if (start >= 0)
        reply.headers.append(Header("Content-Range", "bytes " + QByteArray::number(start) + '-'
                                        + QByteArray::number(content.size() - 1) + '/'
                                        + QByteArray::number(content.size())));
    return reply;
}

Reply gzippedSilently(Reply reply, bool emptyEncoding)
{
    // An empty body is returned as it is, with no encoding header, since there is nothing to
    // compress.
    if (reply.body.isEmpty())
        return reply;
    if (!gzipBody(reply.body))
        return Reply::withStatus(500, "cannot compress");
    // Status and headers are kept, so a 206 keeps its Content-Range for the uncompressed bytes
    // while the body is gzip; without emptyEncoding no header tells the client.
    if (emptyEncoding)
        reply.headers.append(Header("Content-Encoding", QByteArray()));
    return reply;
}

Reply gzipped(Reply reply)
{
    if (reply.body.isEmpty())
        return reply;
    // When zlib fails, both wrappers send a plain 500 in place of the answer.
    if (!gzipBody(reply.body))
        return Reply::withStatus(500, "cannot compress");
    reply.headers.append(Header("Content-Encoding", "gzip"));
    return reply;
}

QByteArray errorCodeOf(const QByteArray& body)
{
    QXmlStreamReader xml(body);
    // Returns the text of the first Code element that comes after an Error start tag; a body with
    // none, or one that is not XML, gives an empty array.
    bool inError = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Error"))
            inError = true;
        else if (inError && xml.isStartElement() && xml.name() == QLatin1String("Code"))
            return xml.readElementText().toUtf8();
    }
    return QByteArray();
}

} // namespace StoreReplies

} // namespace fake
