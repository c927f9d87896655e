#include "details/ApiBody.h"

#include "details/HttpLog.h"
#include "details/ReplyLimits.h"

#include <QNetworkReply>
#include <QNetworkRequest>

std::shared_ptr<ApiBody> ApiBody::read(QNetworkReply* reply, bool keep)
{
    std::shared_ptr<ApiBody> body(new ApiBody(keep));
    // The reply is the connections' context: they go with it.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [body, reply] { body->checkHead(reply); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [body, reply] { body->append(reply); });
    return body;
}

QByteArray ApiBody::take(QNetworkReply* reply)
{
    if (!m_refused && reply->isOpen())
        append(reply);
    return m_refused ? QByteArray() : m_bytes;
}

void ApiBody::checkHead(QNetworkReply* reply)
{
    if (m_refused)
        return;
    if (ReplyLimits::isEncoded(reply)) {
        refuse(reply);
        return;
    }
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > ReplyLimits::kApiBodyBytes)
        refuseTooLong(reply);
}

bool ApiBody::append(QNetworkReply* reply)
{
    if (m_refused)
        return false;
    const QByteArray data = reply->readAll();
    m_received += data.size();
    if (m_received > ReplyLimits::kApiBodyBytes) {
        refuseTooLong(reply);
        return false;
    }
    if (m_keep)
        m_bytes += data;
    return true;
}

void ApiBody::refuseTooLong(QNetworkReply* reply)
{
    // The path only: a query may carry a phone number or a code.
    qCDebug(lcHttp) << "answer longer than" << ReplyLimits::kApiBodyBytes << "bytes dropped:" << reply->url().path();
    refuse(reply);
}

void ApiBody::refuse(QNetworkReply* reply)
{
    m_refused = true;
    m_bytes.clear();
    reply->abort();
}
