#include "ThumbnailLabel.h"

#include "BoundedPictureLater.h"
#include "PictureFunctions.h"
#include "PictureViewDlg.h"
#include "TileFolders.h"
#include "details/SharedThumbnails.h"
#include "details/TilesLog.h"

#include "ICloudDocService.h"

#include <QFile>
#include <QPointer>
#include <QTextDocument>

namespace {

constexpr int kSmallThumbnail = 0;

} // namespace

ThumbnailLabel::ThumbnailLabel(QWidget* parent)
    : PictureLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
}

ThumbnailLabel::~ThumbnailLabel()
{
    stopDownload();
    SharedThumbnails::forget(this);
}

void ThumbnailLabel::stopDownload()
{
    if (!m_download.isRunning())
        return;
    m_download.cancel();
    wakeWaiting();
}

void ThumbnailLabel::wakeWaiting()
{
    const QString path = m_localPath;
    for (const QPointer<ThumbnailLabel>& label : SharedThumbnails::release(path, this)) {
        if (label && label->m_localPath == path && !label->isDownloading())
            label->showThumbnail(label->m_key, label->m_folder);
    }
}

void ThumbnailLabel::response(qint64, qint64)
{
}

void ThumbnailLabel::finished(int code, const QString&)
{
    m_download.ended();
    if (code != TransferSucceeded)
        qCDebug(lcTiles) << "failed to download picture" << m_localPath;
    else if (QFile::exists(m_localPath))
        showLocalCopy();
    wakeWaiting();
}

void ThumbnailLabel::showLocalCopy()
{
    const QString path = m_localPath;
    auto ended = [path](const BoundedPicture& picture) {
        if (!picture.isUnreadable())
            return;
        // A copy that is no picture counts as a failed download: it goes, so
        // the next showing asks the server again. One too large to show is
        // whole, and stays: what came of it is known (BoundedPicture.h), so
        // the next showing neither decodes it nor fetches it again.
        qCDebug(lcTiles) << "failed to download picture" << path << "(none that shows)";
        QFile::remove(path);
    };
    if (m_tileSide > 0)
        setTilePixmap(this, path, m_tileSide, std::move(ended));
    else
        showPictureFile(this, path, std::move(ended));
}

void ThumbnailLabel::showThumbnail(const QString& key, const QString& folder)
{
    stopDownload();
    m_key = key;
    m_folder = folder;
    m_localPath = TileFolders::localPathForKey(folder, key);
    if (m_localPath.isEmpty()) {
        qCDebug(lcTiles) << "no local file for the picture key" << key;
        return;
    }
    if (QFile::exists(m_localPath)) {
        showLocalCopy();
    } else if (pictureFileType(m_localPath) != PictureFileKind) {
        ::setFilePixmap(this, m_localPath);
        setToolTip(Qt::convertFromPlainText(key, Qt::WhiteSpaceNoWrap)); // a key is no markup
    } else if (SharedThumbnails::claim(m_localPath, this)) {
        const QString target = m_localPath;
        m_download.start(this, [&key, &target](ICloudDocService& service, FileTransferSink* sink) {
            return service.downloadThumbnail(key, target, kSmallThumbnail, sink);
        });
    }
}

void ThumbnailLabel::downloadAvatarInto(const QString& userId)
{
    stopDownload();
    m_localPath = avatarFilePath(userId);
    if (m_localPath.isEmpty()) {
        qCDebug(lcTiles) << "no avatar file for the user id" << userId;
        return;
    }
    m_download.start(this, [this, &userId](ICloudDocService& service, FileTransferSink* sink) {
        return service.downloadAvatar(userId, m_localPath, 0, sink);
    });
}

void ThumbnailLabel::viewLargePicture(const QString& url)
{
    // Either may be deleted while the viewer runs (the host takes the viewer
    // along), and this label too: nothing of it is touched afterwards.
    QPointer<QWidget> host = pictureViewerHost(this);
    QPointer<PictureViewDlg> viewer = new PictureViewDlg(url, TileFolders::feedFolder(), host);
    if (host)
        host->setWindowOpacity(0.0);
    viewer->exec();
    delete viewer.data();
    if (host)
        host->setWindowOpacity(1.0);
}
