#pragma once

#include "CloseObserver.h"
#include "CloudDocViewGlobal.h"
#include "DVNFileInfo.h"

#include <QFrame>
#include <QItemSelection>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class FileTransferSinkImpl;
class ICloudDocService;
class ListingGate;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;
class SearchLineEdit;
class ShowEmptyWdt;
class TransferListFrame;
class VQButton;
struct FileInfo;
enum FileOperator : int;
enum FileTransStatus : int;

// The browser of one project's cloud files: a table (or an icon list) of the
// files, filtered by name as the user types and sorted by a column, with
// upload, download, open, delete and a property sheet, and a transfer list
// panel that the browser lays over its host's right edge and opens with a
// narrow button there. Before the program quits with transfers running, it
// asks the user.
//
// A host constructs it, calls loadConfig() with the signed-in user and
// setProjUserId() with the project (in either order), showTransferListFrame()
// as the browser's page is shown or left, and saveConfig() when it saves its
// state.
class CLOUDDOCVIEW_EXPORT CloudDocView : public QFrame, public CloseObserver
{
    Q_OBJECT
public:
    enum ButtonType { BlueButton = 0, WhiteButton = 2 };

    explicit CloudDocView(QWidget* parent);
    // Deletes the transfer list panel (which pauses what runs and saves the
    // list), then releases the service.
    ~CloudDocView() override;

    // Switches to a project: a new service, the search cleared, a new listing.
    void setProjUserId(const QString& projId, const QString& userId, const QString& projName);
    // Loads and saves the user's transfer list.
    void loadConfig(const QString& userId);
    void saveConfig(const QString& userId);
    // Hides the panel; shows (true) or hides (false) its button.
    void showTransferListFrame(bool show);
    // Selects the file's row and scrolls to it after the next listing.
    void scrollToRow(const QString& fileId);

    // CloseObserver: asks before the program quits while transfers run.
    void notify(bool& mayClose) override;

signals:
    // A listing arrived (the receiver owns the records).
    void showFileInfos(std::vector<DVNFileInfo>* file, int code);
    // A listing was shown; carries the id given to scrollToRow().
    void showFileEnd(QString fileId);

public slots:
    void on_showFileInfos(std::vector<DVNFileInfo>* file, int code);
    void startScroll(QString fileId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onRefresh();
    void onViewTable();
    void onViewList();
    void updateFilelist(QString text);
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void tableItemEntered(QTableWidgetItem* item);
    void itemEntered(QListWidgetItem* item);
    void onOpenTransferList();
    void updateTransferListButton(int count);
    // File operations.
    void onUpload();
    void onDownload();
    void onOpen();
    void itemDoubleClicked(QListWidgetItem* item);
    void itemDoubleClicked(QTableWidgetItem* item);
    void onDelete();
    void deleteFile();
    void fileProperty();
    void customContextMenuRequested(const QPoint& pos);

private:
    void initUI();
    void createEmptWdt();
    void createMenu();
    VQButton* createOperatorButton(const QString& text, const QString& iconPath, ButtonType type, QLayout* layout);
    void startService();
    void appentRow(const DVNFileInfo& record, int row);
    void addListWidgetItem(const DVNFileInfo& record, int row);
    void addFileInfo(const DVNFileInfo& record);
    QStringList selectedFiles();
    const DVNFileInfo* fileById(const QString& fileId) const;
    void fileTransListFrameMove();
    void fileTransListButtonMove();
    QRect rectInHost(const QWidget* host) const;
    // Shows the download and delete buttons while the view shown has a selection.
    void updateOperationButtons();
    void showOperatTip(FileTransStatus transStatus, FileOperator fileOperator);
    void setPlaceholderShown(bool shown);
    // File operations.
    bool canCreateNewTransfer(int count);
    QString ShowFileDialog();
    void openFile();
    void removeByFileId(const QString& fileId);
    void copyFileInfo(const DVNFileInfo& record, const QString& id, const QString& savePath,
                      const QString& projName, const QString& status, FileInfo& info);
    void startTransfer(FileInfo& info);
    FileTransferSinkImpl* newSink(const FileInfo& info);
    QString freeDownloadPath(const QString& path) const;
    void uploadFile(const FileInfo& fileInfo);
    void giveupUpload(const FileInfo& fileInfo);
    void downloadFile(const FileInfo& fileInfo);
    void centreOnBrowser(QWidget* box);

    ICloudDocService* m_service = nullptr;
    QTableWidget* tableWidget = nullptr;
    QListWidget* listWidget = nullptr;
    std::vector<DVNFileInfo> m_files;
    TransferListFrame* m_transferListFrame = nullptr;
    VQButton* m_uploadButton = nullptr;
    VQButton* m_refreshButton = nullptr;
    VQButton* m_downloadButton = nullptr;
    VQButton* m_deleteButton = nullptr;
    VQButton* m_viewButtonTable = nullptr;
    VQButton* m_viewButtonList = nullptr;
    QStringList m_uploadFiles;
    QMenu* m_contextMenu = nullptr;
    QList<QListWidgetItem*> m_listItems;
    QList<QTableWidgetItem*> m_tableItems;
    QStringList m_selectedIds;
    QString m_projId;
    QString m_projName;
    QString m_userId;
    VQButton* m_fileTransferList = nullptr;
    SearchLineEdit* m_searchEdit = nullptr;
    QString m_scrollFileId;
    ShowEmptyWdt* m_emptyWdt = nullptr;
    QVBoxLayout* m_tableEmptyLayout = nullptr;
    QVBoxLayout* m_listEmptyLayout = nullptr;
    bool m_showTransferTip = true;
    // Lets file lists from the backend's thread through to this browser while
    // it lives, and only the one it waits for.
    std::shared_ptr<ListingGate> m_listingGate;
};
