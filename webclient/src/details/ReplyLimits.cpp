#include "details/ReplyLimits.h"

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

} // namespace ReplyLimits
