#include "details/UploadManager.h"

#include "details/CloudLog.h"
#include "details/UploadActivity.h"
#include "details/UploadRun.h"

#include "IBase.h"
#include "ICloudDocService.h"

#include <apr_general.h>
#include <curl/curl.h>
#include <libxml/parser.h>

#include <thread>

UploadManager& UploadManager::instance()
{
    static UploadManager manager;
    return manager;
}

UploadManager::UploadManager()
{
    const apr_status_t runtime = apr_initialize();
    const CURLcode transfer = curl_global_init(CURL_GLOBAL_DEFAULT);
    xmlInitParser();
    m_ready = runtime == APR_SUCCESS && transfer == CURLE_OK;
    if (!m_ready)
        qCDebug(lcCloudDoc) << "aos_http_io_initialize failed , " << (transfer != CURLE_OK ? int(transfer) : runtime);
}

UploadManager::~UploadManager()
{
    // A thread still running at exit keeps using what would be taken down.
    if (m_runningThreads.load() > 0 || !m_ready)
        return;
    curl_global_cleanup();
    apr_terminate();
}

FileTransferController* UploadManager::start(const UploadRequest& request, FileTransferSink* sink)
{
    auto* activity = new BaseImpl<UploadActivity>();
    activity->start(request, sink);
    return activity;
}

void UploadManager::abortLater(const QByteArray& key, const QByteArray& uploadId, const QString& localPath)
{
    threadStarted();
    std::thread([this, key, uploadId, localPath] {
        const QByteArray named = key.isEmpty() ? fileObjectKey(localPath).toUtf8() : key;
        if (m_ready && !named.isEmpty())
            abortMultipartUpload(named, uploadId);
        threadEnded();
    }).detach();
}
