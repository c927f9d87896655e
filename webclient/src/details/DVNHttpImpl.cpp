#include "details/DVNHttpImpl.h"

#include "UtilInfoRequest.h"
#include "details/ApiBody.h"
#include "details/ReplyLimits.h"
#include "details/TransferTimeouts.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

DVNHttpImpl::DVNHttpImpl()
    : m_manager(this)
{
}

QNetworkRequest DVNHttpImpl::prepare(const QString& address)
{
    const UtilInfoRequest common;
    QNetworkRequest request(QUrl(address, QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader(QByteArrayLiteral("Kexon-Extension"), common.params().toString().toLatin1());
    request.setRawHeader(QByteArrayLiteral("UserAgent"), QByteArrayLiteral("Kexon"));
    return request;
}

QNetworkReply* DVNHttpImpl::sendGet(const QString& address)
{
    return ReplyLimits::get(m_manager, prepare(address));
}

QNetworkReply* DVNHttpImpl::sendPost(const QString& url, const QByteArray& body)
{
    QNetworkRequest request = prepare(url);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    return ReplyLimits::post(m_manager, request, body);
}

QByteArray DVNHttpImpl::waitForBody(QNetworkReply* reply)
{
    QPointer<QNetworkReply> guarded(reply);
    const std::shared_ptr<ApiBody> body = ApiBody::read(reply, true);
    bool timedOut = false;
    {
        QEventLoop loop;
        // Only this call's reply ends the wait; replies of other calls on the
        // same client (asynchronous ones, or a call nested in this loop) do not.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
        // A precise timer: a coarse one may end the wait up to 5% early or late.
        QTimer::singleShot(TransferTimeouts::requestMs(), Qt::PreciseTimer, &loop, [guarded, &timedOut] {
            timedOut = true;
            if (guarded)
                guarded->abort();
        });
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!guarded) // the client was destroyed while waiting
        return QByteArray();
    // A wait ended from outside (the application quitting, as a stop signal
    // makes it) leaves the answer unfinished: what came of it is not the
    // answer, and is given up as a reply aborted at the time-out is.
    const bool cutShort = !guarded->isFinished();
    if (cutShort)
        guarded->abort();
    const QByteArray bytes = timedOut || cutShort ? QByteArray() : body->take(guarded);
    guarded->deleteLater();
    return bytes;
}

void DVNHttpImpl::forget(QNetworkReply* reply)
{
    ApiBody::read(reply, false);
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // The reply is the timer's context: the time-out goes with it. Qt's
    // timers run on the monotonic clock, whatever the wall clock does.
    QTimer::singleShot(TransferTimeouts::requestMs(), Qt::PreciseTimer, reply, [reply] { reply->abort(); });
}
