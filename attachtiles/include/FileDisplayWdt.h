#pragma once

#include "KXAttachTilesGlobal.h"

#include <QFrame>
#include <QPointer>
#include <QString>

class FileTransferController;
class ICloudDocService;
class PictureFileWdt;
class QProgressBar;
class ViewFileSink;
class VQLabel;

// A file attached to a task or report: its picture (a thumbnail, or its
// type's icon), its name, a progress bar and, on hover, a mark that asks to
// remove it. A tile of a file in the cloud downloads the file when clicked
// and opens it with the desktop's program. The name shows under the picture
// of a local file until it is uploading; a tile of a file in the cloud, or
// one uploading or uploaded, gives it as its tool tip alone.
class KXATTACHTILES_EXPORT FileDisplayWdt : public QFrame
{
    Q_OBJECT
public:
    // A tile of a local file being attached.
    FileDisplayWdt(const QString& displayPath, QWidget* parent);
    // A tile of the file under key in the cloud, shown as displayPath, a name
    // that no local file is read by.
    FileDisplayWdt(const QString& key, const QString& displayPath, QWidget* parent);
    ~FileDisplayWdt() override;

    // While uploading the tile opens nothing and offers no removal.
    void setUploadingState();
    void setUploadedState();
    // A local file whose upload did not end: the close mark removes it, a
    // click opens nothing.
    void setRemovableState();
    void setProgress(int percent);
    // The key of the uploaded file; a click then opens it.
    void setFilePath(const QString& key);
    // The size in bytes that the file's record gives. The download that
    // opens it takes no more than that, or without a size (0 or less) no
    // more than any attachment (DownloadBounds::kAttachment).
    void setRecordedSize(qint64 bytes) { m_recordedBytes = bytes; }
    qint64 recordedSize() const { return m_recordedBytes; }
    void setPicture(const QString& path);
    void setPictureSize(int width, int height);
    bool isTransferring() const { return m_transferring; }

    QString fileName() const { return m_fileName; }
    QString key() const { return m_key; }
    PictureFileWdt* pictureLabel() const { return m_picture; }
    // The file's name as the tile shows it: neutralised (neutralisedText) and
    // cut to the label's width (at least 70 pixels) in its font as
    // "beginning...suffix".
    static QString displayName(const QString& name, const QWidget* measure);

signals:
    void removeWdt(FileDisplayWdt* fileDisplayWdt);

public slots:
    void openFile();
    void transferEnd();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Bare {};
    // The tile without a picture yet.
    FileDisplayWdt(Bare, const QString& displayPath, QWidget* parent);

    void wireClicks(const QString& key);

    QProgressBar* m_progress;
    VQLabel* m_nameLabel;
    QString m_fileName;
    VQLabel* m_closeMark;
    PictureFileWdt* m_picture;
    QString m_key;
    ICloudDocService* m_service = nullptr;
    FileTransferController* m_controller = nullptr;
    QPointer<ViewFileSink> m_sink;
    qint64 m_recordedBytes = 0;
    bool m_busy = false;
    bool m_transferring = false;
};
