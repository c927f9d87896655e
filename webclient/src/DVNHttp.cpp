#include "DVNHttp.h"

#include "details/BlockingDownload.h"
#include "details/DVNHttpImpl.h"
#include "details/HttpDownloadService.h"
#include "details/RequestAddress.h"

#include <QJsonDocument>

namespace {

QJsonObject jsonObjectOf(const QByteArray& body)
{
    return QJsonDocument::fromJson(body).object();
}

FileTransferController* startDownload(const QString& url, const QString& path, FileTransferSink* sink,
                                      HttpDownloadService::Kind kind, const DownloadLimits& limits)
{
    auto* service = new HttpDownloadService(sink, kind, limits);
    service->start(url, path);
    return service;
}

DownloadLimits boundedTo(const DownloadBounds::Lengths& lengths)
{
    DownloadLimits limits;
    limits.lengths.most = qMax<qint64>(0, lengths.most);
    limits.lengths.least = qMax<qint64>(0, lengths.least);
    return limits;
}

} // namespace

DVNHttp::DVNHttp()
    : d(new DVNHttpImpl)
{
}

DVNHttp::~DVNHttp()
{
    delete d;
}

QByteArray DVNHttp::get(const QString& url, const RequestParams& params)
{
    return DVNHttpImpl::waitForBody(d->sendGet(RequestAddress::withQuery(url, params.toString())));
}

QJsonObject DVNHttp::get(const QString& url, const QStringList& path)
{
    return jsonObjectOf(DVNHttpImpl::waitForBody(d->sendGet(RequestAddress::withPath(url, path))));
}

QJsonObject DVNHttp::getAsJson(const QString& url, const RequestParams& params)
{
    return jsonObjectOf(get(url, params));
}

QByteArray DVNHttp::post(const QString& url, const RequestParams& params)
{
    return DVNHttpImpl::waitForBody(d->sendPost(url, params.toString().toUtf8()));
}

QJsonObject DVNHttp::postAsJson(const QString& url, const RequestParams& params)
{
    return jsonObjectOf(post(url, params));
}

void DVNHttp::getAsync(const QString& url, const RequestParams& params)
{
    DVNHttpImpl::forget(d->sendGet(RequestAddress::withQuery(url, params.toString())));
}

int DVNHttp::downloadFile(const QString& url, const QString& path)
{
    return BlockingDownload::run(url, path, DownloadBounds::kFile);
}

FileTransferController* DVNHttp::downloadFile(const QString& url, const QString& path, FileTransferSink* sink,
                                              const DownloadBounds::Lengths& lengths)
{
    return startDownload(url, path, sink, HttpDownloadService::Kind::Regular, boundedTo(lengths));
}

FileTransferController* DVNHttp::complexDownloadFile(const QString& url, const QString& path, FileTransferSink* sink,
                                                     const DownloadBounds::Lengths& lengths)
{
    return startDownload(url, path, sink, HttpDownloadService::Kind::Regular, boundedTo(lengths));
}

FileTransferController* DVNHttp::downloadPackage(const QString& url, const QString& path, qint64 maxBytes,
                                                  FileTransferSink* sink)
{
    DownloadLimits limits = boundedTo(maxBytes);
    limits.webOnly = true;
    return startDownload(url, path, sink, HttpDownloadService::Kind::Regular, limits);
}

FileTransferController* DVNHttp::downloadAvatar(const QString& url, const QString& path, FileTransferSink* sink,
                                                qint64 maxBytes)
{
    return startDownload(url, path, sink, HttpDownloadService::Kind::Avatar, boundedTo(maxBytes));
}
