#include "details/ReplyLimits.h"

#include "details/HttpLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace {

QNetworkRequest uncompressed(QNetworkRequest request)
{
    // Qt asks for a compressed answer, and inflates it, only when the request
    // names no encoding of its own.
    request.setRawHeader(QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity"));
    return request;
}

QNetworkReply* bounded(QNetworkReply* reply)
{
    reply->setReadBufferSize(ReplyLimits::kReadBufferBytes);
    return reply;
}

// Whether a "Content-Encoding" or "Transfer-Encoding" value names a coding
// other than "identity" and, where chunks are allowed, "chunked". Repeated
// headers reach us joined by commas, so a value is a list.
bool namesACoding(const QByteArray& value, bool chunksAllowed)
{
    for (const QByteArray& coding : value.split(',')) {
        const QByteArray name = coding.trimmed().toLower();
        if (!name.isEmpty() && name != "identity" && !(chunksAllowed && name == "chunked"))
            return true;
    }
    return false;
}

} // namespace

namespace ReplyLimits {

QNetworkReply* get(QNetworkAccessManager& manager, QNetworkRequest request)
{
    return bounded(manager.get(uncompressed(std::move(request))));
}

QNetworkReply* post(QNetworkAccessManager& manager, QNetworkRequest request, const QByteArray& body)
{
    return bounded(manager.post(uncompressed(std::move(request)), body));
}

bool isEncoded(const QNetworkReply* reply)
{
    const QByteArray content = reply->rawHeader(QByteArrayLiteral("Content-Encoding"));
    const QByteArray transfer = reply->rawHeader(QByteArrayLiteral("Transfer-Encoding"));
    const QByteArray encoding = namesACoding(content, false) ? content
                                : namesACoding(transfer, true) ? transfer
                                                               : QByteArray();
    if (encoding.isEmpty())
        return false;
    // The path only: a query may carry a phone number or a code.
    qCDebug(lcHttp).nospace() << "answer refused, sent in the encoding " << encoding.left(64)
                              << " that was not asked for: " << reply->url().path();
    return true;
}

} // namespace ReplyLimits
