#include "CheckUpdate/PackageDownload.h"

#include "DVNHttp.h"
#include "UpdatePackage.h"
#include "AppLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

PackageDownload::PackageDownload(const QString& path, const QByteArray& digest)
    : m_path(path)
    , m_unchecked(UpdatePackage::uncheckedPath(path))
    , m_digest(digest)
{
}

std::shared_ptr<PackageDownload> PackageDownload::start(DVNHttp& http, const QString& url, const QString& path,
                                                        qint64 limit, const QByteArray& digest)
{
    std::shared_ptr<PackageDownload> download(new PackageDownload(path, digest));
    download->m_self = download;
    // Left by a program that ended during the check: nothing says it is the
    // package, and the download would have to take another name.
    QFile::remove(download->m_unchecked);
    // The handle is not kept: the download is neither paused nor cancelled
    // from here, and it frees itself after finished().
    http.downloadPackage(url, download->m_unchecked, limit, download.get());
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
    UpdatePackage::checkDigestLater(m_unchecked, m_digest, &m_receiver,
                                    [this](bool matches) { settle(TransferSucceeded, matches); });
    // A program that ends gets no verdict: the package stays unchecked.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        QObject::connect(application, &QCoreApplication::aboutToQuit, &m_receiver, [this] {
            qCDebug(lcApp) << "the program ends before the package is checked, left unchecked:" << m_unchecked;
            end();
        });
    }
}

void PackageDownload::settle(int code, bool matches)
{
    if (code == TransferSucceeded && !(matches && takeItsName())) {
        qCDebug(lcApp) << (matches ? "the checked package cannot take its name, removed:"
                                   : "the downloaded package does not match its digest, removed:")
                       << m_unchecked;
        QFile::remove(m_unchecked);
        code = TransferFailed;
    }
    if (code != TransferSucceeded)
        qCDebug(lcApp) << "AutoUpdatePolicy download file failed , code is " << code;
    end();
}

bool PackageDownload::takeItsName()
{
    if (QFile::rename(m_unchecked, m_path))
        return true;
    if (!QFileInfo::exists(m_path))
        return false;
    QFile::remove(m_unchecked);
    return true;
}

void PackageDownload::end()
{
    // This may be the last reference: nothing of this object is used after it.
    std::shared_ptr<PackageDownload> last = std::move(m_self);
}
