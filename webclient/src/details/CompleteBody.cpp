#include "details/CompleteBody.h"

#include "details/DownloadReply.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace CompleteBody {

bool check(const QNetworkReply* reply, qint64 received)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid())
        return announced.toLongLong() == received;
    DownloadReply::ContentRange range;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 206 && DownloadReply::contentRangeOf(reply, range))
        return range.length() == received;
    return true;
}

} // namespace CompleteBody
