#include "details/ApiBody.h"

#include "details/HttpLog.h"
#include "details/ReplyLimits.h"

#include <QNetworkReply>
#include <QNetworkRequest>

std::shared_ptr<ApiBody> ApiBody::read(QNetworkReply* reply, bool keep)
{
    std::shared_ptr<ApiBody> body(new ApiBody(keep));
    // The reply is the connections' context: they go with it.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [body, reply] { body->checkAnnouncedLength(reply); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [body, reply] { body->append(reply); });
    return body;
}

QByteArray ApiBody::take(QNetworkReply* reply)
{
    if (!m_tooLong && reply->isOpen())
        append(reply);
    return m_tooLong ? QByteArray() : m_bytes;
}

void ApiBody::checkAnnouncedLength(QNetworkReply* reply)
{
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!m_tooLong && length.isValid() && length.toLongLong() > ReplyLimits::kApiBodyBytes)
        refuse(reply);
}

bool ApiBody::append(QNetworkReply* reply)
{
    if (m_tooLong)
        return false;
    const QByteArray data = reply->readAll();
    m_received += data.size();
    if (m_received > ReplyLimits::kApiBodyBytes) {
        refuse(reply);
        return false;
    }
    if (m_keep)
        m_bytes += data;
    return true;
}

void ApiBody::refuse(QNetworkReply* reply)
{
    m_tooLong = true;
    m_bytes.clear();
    // The path only: a query may carry a phone number or a code.
    qCDebug(lcHttp) << "answer longer than" << ReplyLimits::kApiBodyBytes << "bytes dropped:" << reply->url().path();
    reply->abort();
}
