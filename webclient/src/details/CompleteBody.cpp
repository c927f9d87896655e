#include "details/CompleteBody.h"

#include "details/DownloadReply.h"
#include "details/HttpLog.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace CompleteBody {

bool announcedLength(const QNetworkReply* reply, qint64& length)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid()) {
        length = announced.toLongLong();
        return true;
    }
    DownloadReply::ContentRange range;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 206 && DownloadReply::contentRangeOf(reply, range)) {
        length = range.length();
        return true;
    }
    return false;
}

bool check(const QNetworkReply* reply, qint64 received)
{
    qint64 announced = 0;
    return !announcedLength(reply, announced) || announced == received;
}

bool runsPast(const QNetworkReply* reply, qint64 received, const QString& file)
{
    qint64 announced = 0;
    if (!announcedLength(reply, announced) || received <= announced)
        return false;
    qCDebug(lcHttp) << "download: the answer goes on past the" << announced << "bytes its head announced, stopped:"
                    << file;
    return true;
}

} // namespace CompleteBody
