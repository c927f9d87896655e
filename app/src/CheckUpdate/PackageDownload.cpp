#include "CheckUpdate/PackageDownload.h"

#include "DVNHttp.h"
#include "UpdatePackage.h"
#include "AppLog.h"

std::shared_ptr<PackageDownload> PackageDownload::start(DVNHttp& http, const QString& url, const QString& path,
                                                        qint64 limit)
{
    std::shared_ptr<PackageDownload> download(new PackageDownload());
    download->m_self = download;
    // The handle is not kept: the download is neither paused nor cancelled
    // from here, and it frees itself after finished().
    http.downloadPackage(url, path, limit, download.get());
    return download;
}

void PackageDownload::response(qint64, qint64)
{
}

void PackageDownload::finished(int code, const QString&)
{
    if (code != TransferSucceeded)
        qCDebug(lcApp) << "AutoUpdatePolicy download file failed , code is " << code;
    // This may be the last reference: nothing of this object is used after it.
    std::shared_ptr<PackageDownload> last = std::move(m_self);
}
