#pragma once

#include "FileTransfer.h"
#include "KXAttachTilesGlobal.h"
#include "PictureLabel.h"
#include "TileDownload.h"

#include <QString>
#include <QVariant>

// A picture label that shows the local copy of a picture in the cloud, and
// downloads its small thumbnail when there is none. The tile labels derive
// from it; they differ in when a click opens the large picture.
class KXATTACHTILES_EXPORT ThumbnailLabel : public PictureLabel, public FileTransferSink
{
    Q_OBJECT
public:
    explicit ThumbnailLabel(QWidget* parent);
    ~ThumbnailLabel() override;

    // The local file the label shows or is downloading into; empty when
    // none was asked for, or the key cannot name one.
    QString localPath() const { return m_localPath; }
    bool isDownloading() const { return m_download.isRunning(); }
    // A side above 0: the picture shows as a tile of that side (the whole
    // picture stretched to it, setTilePixmap), whatever its own size.
    void setTileSide(int side) { m_tileSide = side; }

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

public slots:
    virtual void onViewPicture(QVariant pathVar) = 0;

protected:
    // Shows folder/key: the local copy when there is one (decoded off this
    // thread, what the label shows staying until then, and for good when the
    // copy is no picture or one too large, which then goes); a file that is
    // no picture as its type's icon; otherwise the thumbnail is downloaded
    // and then shown so. A key that cannot name a file below folder leaves
    // the label as it is.
    void showThumbnail(const QString& key, const QString& folder);
    void downloadAvatarInto(const QString& userId);
    // Runs the large-picture viewer of url over the dialog that holds the
    // label, which is dimmed meanwhile.
    void viewLargePicture(const QString& url);

private:
    // Gives up a running download; labels waiting for its file try again.
    void stopDownload();
    void showLocalCopy();
    void wakeWaiting();

    TileDownload m_download;
    QString m_localPath;
    QString m_key;
    QString m_folder;
    int m_tileSide = 0;
};
