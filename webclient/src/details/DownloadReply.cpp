#include "details/DownloadReply.h"

#include "FileTransfer.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace DownloadReply {
namespace {

int statusOf(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : -1;
}

} // namespace

void followSafeRedirects(QNetworkRequest& request)
{
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
}

bool carriesData(const QNetworkReply* reply)
{
    const int status = statusOf(reply);
    return status < 0 || (status >= 200 && status < 300);
}

int failureCode(const QNetworkReply* reply, int code)
{
    if (code == QNetworkReply::NoError && !carriesData(reply))
        return TransferFailed;
    return code;
}

bool nothingLeftAfter(const QNetworkReply* reply, qint64 offset)
{
    if (statusOf(reply) != 416)
        return false;
    const QByteArray range = reply->rawHeader(QByteArrayLiteral("Content-Range")).trimmed();
    if (!range.startsWith("bytes */"))
        return false;
    bool ok = false;
    const qint64 size = range.mid(8).toLongLong(&ok);
    return ok && size == offset;
}

} // namespace DownloadReply
