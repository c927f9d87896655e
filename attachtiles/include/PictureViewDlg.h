#pragma once

#include "FileTransfer.h"
#include "KXAttachTilesGlobal.h"
#include "OFramelessDlg.h"
#include "TileDownload.h"

#include <QSize>
#include <QString>

struct BoundedPicture;
class PictureViewLbl;
class QHBoxLayout;
class QLabel;
class QMovie;
class QVBoxLayout;
class VQToolButton;

// The large picture of a key in the cloud, in a frameless dialog: a waiting
// animation until the picture is there (from the cache folder, or downloaded
// in the large size each time the dialog shows, and decoded off the window's
// thread at the size the dialog can show), then the picture, the dialog sized
// to it and the picture fitted into the dialog in proportion. When the
// download fails or the file is no readable picture, or one too large for any
// window, a short text takes the animation's place.
class KXATTACHTILES_EXPORT PictureViewDlg : public OFramelessDlg, public FileTransferSink
{
    Q_OBJECT
public:
    PictureViewDlg(const QString& key, const QString& cacheFolder, QWidget* parent);
    ~PictureViewDlg() override;

    // Shows the large picture of key, kept in cacheFolder with "_larger"
    // before the key's last "." (downloaded when missing).
    void loadLargePicture(const QString& key, const QString& cacheFolder);
    QString largePicturePath() const { return m_localPath; }

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

signals:
    void showed();

public slots:
    // Shows the file, once decoded, and fits the dialog to it (nothing for a
    // missing file, the failure text for one that is no readable picture).
    void setPicturePath(QString picPath);
    void onWidgetShow();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture(const QString& picPath, const BoundedPicture& picture);
    // Sizes the label to what it shows, fitted into the dialog.
    void fitViewer();
    // Ends the animation and shows text in the picture's place.
    void showFailure(const QString& text);

    PictureViewLbl* m_viewer;
    QMovie* m_waiting = nullptr; // the label's, until the picture is there
    QVBoxLayout* m_column;
    QHBoxLayout* m_row;
    VQToolButton* m_closeButton;
    TileDownload m_download;
    QString m_key;
    QString m_cacheFolder;
    QString m_localPath;
    QSize m_pictureSize; // of the picture shown; empty while waiting
    QLabel* m_failure = nullptr; // made at the first failure
};

// The dialog a picture shown in widget belongs to, which the viewer runs
// over: the first ancestor of the dialog family, at most eleven levels up
// (the widget reached then when none is).
KXATTACHTILES_EXPORT QWidget* pictureViewerHost(QWidget* widget);

// The key with "_larger" before its last "." (unchanged without one).
KXATTACHTILES_EXPORT QString largePictureKey(const QString& key);
