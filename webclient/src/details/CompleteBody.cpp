#include "details/CompleteBody.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace CompleteBody {

bool check(const QNetworkReply* reply, qint64 received)
{
    const QByteArray encoding = reply->rawHeader(QByteArrayLiteral("Content-Encoding")).trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return true; // the announced length is that of the encoded body
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!announced.isValid())
        return true;
    return announced.toLongLong() == received;
}

} // namespace CompleteBody
