#pragma once

#include "CloudDocViewGlobal.h"
#include "details/FileInfo.h"

#include <QFrame>
#include <QString>
#include <QVector>

class FileTransferController;
class QHBoxLayout;
class QTableWidget;
class TableWidgetLineDelegate;
class TransferOperatorFrame;
class TransferStatusFrame;
class VQButton;
class VQLabel;

// The transfer list of the cloud file browser: one row per upload or
// download (newest first) with its state and its buttons, and list-wide
// pause, start, give up and clear. It decides which uploads may run (five at
// once), asks the browser to start paused or waiting transfers again, follows
// every transfer through the sinks' update callback, and keeps the list per
// user in the transfer list file. User-interface thread only.
class CLOUDDOCVIEW_TEST_EXPORT TransferListFrame : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kMaxRunningUploads = 5;

    explicit TransferListFrame(QWidget* parent);
    // Pauses what runs and saves the list of the loaded user.
    ~TransferListFrame() override;

    void initUI();

    // Puts the transfer at the top; the controller may be null (a refused or
    // waiting upload).
    void addTransfer(const FileInfo& info, FileTransferController* controller);
    // Takes the state, progress and upload id of a sink's copy into its row.
    void updateTransfer(FileInfo& info);
    void setTransferController(const QString& id, FileTransferController* controller);

    int runningCount() const;
    int runningUploadCount() const;
    int transferCount() const;
    // Whether a transfer of the list that has not ended writes or reads path.
    bool isBusyPath(const QString& path) const;

    void loadConfig(const QString& userId);
    void saveConfig(const QString& userId);

signals:
    void updateFileCount(int count);
    void transEnd(FileTransStatus transStatus, FileOperator fileOperator);
    void continueUpload(const FileInfo& fileInfo);
    void continueDownload(const FileInfo& fileInfo);
    // An upload that does not run is given up: the parts it sent before its
    // pause wait at the store under the upload id kept for its row.
    void giveupUpload(const FileInfo& fileInfo);

public slots:
    void onStartFileTransfer(QString id, FileTransferController* fileTransferController);
    void pauseFileTransfer(QString id, FileTransferController* fileTransferController);
    void onGiveupFileTransfer(QString id, FileTransferController* fileTransferController);
    void onOpenFile(QString id);
    void deleteFile(QString id);
    void onAllPause();
    void onAllStart();
    void onAllGiveup();
    void allRemoveList();

private:
    bool findTransfer(const QString& id, FileInfo& info) const;
    void addRow(const FileInfo& info, int columnCount, bool atTop, FileTransferController* controller);
    void updateStoredTransfer(const FileInfo& info);
    void removeTransfer(const QString& id);
    void giveupTransfer(const QString& id, FileTransferController* controller);
    void giveupAll();
    void startTransfer(const QString& id, FileTransferController* controller);
    void startNextWaiting();
    void updateAllButtons();
    int pausedCount() const;
    int waitingCount() const;
    int countOf(FileTransStatus state, int fileOperator = 0) const;
    QString rowId(int row) const;
    TransferStatusFrame* statusFrame(int row) const;
    TransferOperatorFrame* operatorFrame(int row) const;
    // A confirm box over the panel; true when confirmed.
    bool confirm(const QString& message, const QString& cancelText, const QString& confirmText);

    QTableWidget* m_table = nullptr;
    QVector<FileInfo> m_transfers;
    QHBoxLayout* m_bar = nullptr;
    QString m_userId;
    VQButton* m_allPause = nullptr;
    VQButton* m_allStart = nullptr;
    VQButton* m_allGiveup = nullptr;
    VQLabel* m_allRemove = nullptr;
    TableWidgetLineDelegate* m_delegate = nullptr;
    // While "pause all" runs, no waiting upload is started.
    bool m_pausingAll = false;
};
