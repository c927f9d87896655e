#include "details/CompleteBody.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace CompleteBody {

bool check(const QNetworkReply* reply, qint64 received)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!announced.isValid())
        return true;
    return announced.toLongLong() == received;
}

} // namespace CompleteBody
