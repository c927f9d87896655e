#include "CheckUpdate/PackageDownload.h"

#include "DVNHttp.h"
#include "UpdatePackage.h"
#include "AppLog.h"

#include <QFile>

PackageDownload::PackageDownload(const QString& path, const QByteArray& digest)
    : m_path(path)
    , m_digest(digest)
{
}

std::shared_ptr<PackageDownload> PackageDownload::start(DVNHttp& http, const QString& url, const QString& path,
                                                        qint64 limit, const QByteArray& digest)
{
    std::shared_ptr<PackageDownload> download(new PackageDownload(path, digest));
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
    if (code != TransferSucceeded) {
        settle(code, false);
        return;
    }
    // An answer without its length or span may be cut short, or be another
    // file: only the digest tells the package.
    UpdatePackage::checkDigestLater(m_path, m_digest, &m_receiver,
                                    [this](bool matches) { settle(TransferSucceeded, matches); });
}

void PackageDownload::settle(int code, bool matches)
{
    if (code == TransferSucceeded && !matches) {
        qCDebug(lcApp) << "the downloaded package does not match its digest, removed:" << m_path;
        QFile::remove(m_path);
        code = TransferFailed;
    }
    if (code != TransferSucceeded)
        qCDebug(lcApp) << "AutoUpdatePolicy download file failed , code is " << code;
    // This may be the last reference: nothing of this object is used after it.
    std::shared_ptr<PackageDownload> last = std::move(m_self);
}
