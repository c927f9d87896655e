#pragma once

#include "FileTransfer.h"
#include "KXAttachTilesGlobal.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// Follows the download of a file the user asked to open: passes the progress
// on, opens the file with the desktop's program when it has arrived, and
// tells the user when it could not be had. It frees itself after the end,
// and reaches its tile only while the tile exists.
class KXATTACHTILES_EXPORT ViewFileSink : public QObject, public FileTransferSink
{
    Q_OBJECT
public:
    using Progress = std::function<void(int percent)>;

    ViewFileSink(const QString& localPath, Progress progress, QWidget* parent);

    // The tile is going: nothing more reaches it.
    void detach();

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

signals:
    void transferEnd();

private:
    QString m_localPath;
    Progress m_progress;
    QPointer<QWidget> m_parent;
};
