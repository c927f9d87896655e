#include "details/DownloadReply.h"

#include "FileTransfer.h"
#include "details/HttpLog.h"
#include "details/ReplyLimits.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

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

bool isWebAddress(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

int redirectRefusal(const QUrl& from, const QUrl& to)
{
    if (!isWebAddress(to))
        return QNetworkReply::ProtocolUnknownError;
    if (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && to.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return QNetworkReply::InsecureRedirectError;
    return QNetworkReply::NoError;
}

qint64 announcedFileLength(const QNetworkReply* reply, qint64 offset)
{
    const int status = statusOf(reply);
    if (status < 200 || status >= 300)
        return -1;
    qint64 length = -1;
    const QVariant body = reply->header(QNetworkRequest::ContentLengthHeader);
    if (body.isValid())
        length = (status == 206 ? offset : 0) + body.toLongLong();
    if (status == 206) {
        // "bytes <first>-<last>/<complete length or *>"
        const QByteArray range = reply->rawHeader(QByteArrayLiteral("Content-Range")).trimmed();
        const int slash = range.indexOf('/');
        bool ok = false;
        const qint64 complete = slash < 0 ? -1 : range.mid(slash + 1).toLongLong(&ok);
        if (ok)
            length = qMax(length, complete);
    }
    return length;
}

bool announcesMoreThan(const QNetworkReply* reply, qint64 offset, qint64 maxBytes, const QString& file)
{
    const qint64 length = announcedFileLength(reply, offset);
    if (length <= maxBytes)
        return false;
    qCDebug(lcHttp) << "download refused: the server announces" << length << "bytes, more than" << maxBytes << ","
                    << file;
    return true;
}

bool refusesHead(const QNetworkReply* reply, qint64 offset, qint64 maxBytes, const QString& file)
{
    // An error page is never taken for the file, whatever its encoding: the
    // download fails with its status.
    if (!carriesData(reply))
        return false;
    return ReplyLimits::isEncoded(reply) || announcesMoreThan(reply, offset, maxBytes, file);
}

bool growsPast(qint64 length, qint64 maxBytes, const QString& file)
{
    if (length <= maxBytes)
        return false;
    qCDebug(lcHttp) << "download: the file grows past" << maxBytes << "bytes, stopped:" << file;
    return true;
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
