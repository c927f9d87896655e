// The browser's file operations: upload, download, open, delete, properties,
// the context menu, and starting transfers again from the transfer list.
#include "CloudDocView.h"

#include "details/CloudDocViewLog.h"
#include "details/FileInfo.h"
#include "FileShell.h"
#include "details/FileSizeText.h"
#include "details/FileTableColumns.h"
#include "details/FileTransferSinkImpl.h"
#include "details/LocalFileNames.h"
#include "details/ShowEmptyWdt.h"
#include "details/TransferFolders.h"
#include "details/TransferListFrame.h"

#include "ClientConfig.h"
#include "DownloadBounds.h"
#include "FileTypeIconTable.h"
#include "ICloudDocService.h"
#include "InformMsgBox.h"
#include "NeutralisedText.h"
#include "PrivateFolder.h"
#include "VQAction.h"
#include "VQFileProperty.h"
#include "VQMessageBox.h"

#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QUuid>

namespace {

// Each value is the position of an entry in the table in createMenu. customContextMenuRequested
// indexes the menu's actions() by these values, so the two orders must change together.
enum MenuAction { OpenAction, DownloadAction, DeleteAction, PropertyAction };

// The limit on the running transfers plus the new ones. The prompt in canCreateNewTransfer writes
// the number as a literal, so both change together.
const int kMaxQueuedTransfers = 100;
// Compared with a file's size in KiB as a float: 204800 KiB is 200 MiB.
const float kMaxUploadKilobytes = 204800.0f; // 200 megabytes

// Each transfer row gets a fresh UUID string. For uploads it is also the key the upload is kept
// under for continuing.
QString newTransferId()
{
    return QUuid::createUuid().toString();
}

// Reads the server configuration again on every call. onUpload calls it once per batch and appends
// "upload" to the result.
QString cdnAddress()
{
    ServerConfig config;
    config.load(false);
    return config.server().cdn;
}

// The lengths a download of the file may have: the size its record gave. That
// size came in single-precision KiB, exact below 16 MiB, above it the same
// number for the few byte counts next to it, so any of them is the file.
// When the record gave none, at most the longest file the system keeps
// (which no size read from a damaged transfer list passes either).
DownloadBounds::Lengths downloadLengthsOf(const FileInfo& info)
{
    // A negative size clamps to 0 and is treated like a missing one. A size above the system's
    // limit clamps to that limit.
    const qint64 recorded = qBound<qint64>(0, info.fileSize, DownloadBounds::kFile);
    if (recorded == 0)
        return DownloadBounds::kFile;
    // Example: a recorded 16777217 becomes the float 16777216. The downward loop stops at 16777216
    // because 16777215 is a distinct float. The upward loop stops at once because 16777218 is
    // distinct. So the lengths are 16777216 to 16777217. Below 2^24 both loops exit at once and
    // the range is the recorded size alone.
    const float kept = float(recorded);
    qint64 least = recorded;
    while (least > 1 && float(least - 1) == kept)
        --least;
    qint64 most = recorded;
    while (most < DownloadBounds::kFile && float(most + 1) == kept)
        ++most;
    return DownloadBounds::Lengths(least, most);
}

} // namespace

// ------------------------------------------------------------------ menu and selection

void CloudDocView::createMenu()
{
    // The menu is parented to the table, so Qt deletes it with the table.
    m_contextMenu = new QMenu(tableWidget);
    // The actions are appended in this order, which is the order MenuAction assumes.
    static const struct {
        const char* objectName;
        const char* text;
        void (CloudDocView::*slot)();
    } entries[] = {
        {"CloudDocView_actionFileOpen", "打开", &CloudDocView::onOpen},
        {"CloudDocView_actionFileDownload", "下载", &CloudDocView::onDownload},
        {"CloudDocView_actionFileDelete", "删除", &CloudDocView::onDelete},
        {"CloudDocView_actionFileProperty", "属性", &CloudDocView::fileProperty},
    };
    for (const auto& entry : entries) {
        auto* action = new VQAction(QString::fromLatin1(entry.objectName), this);
        action->setText(QString::fromUtf8(entry.text));
        // Each entry's member-function pointer is connected directly as the slot for its action.
        connect(action, &QAction::triggered, this, entry.slot);
        m_contextMenu->addAction(action);
    }
}

void CloudDocView::customContextMenuRequested(const QPoint& pos)
{
    // actions() returns the actions in the order they were added.
    const QList<QAction*> actions = m_contextMenu->actions();
    // These are re-enabled on every request, because an earlier request with several files
    // selected left them disabled.
    actions[OpenAction]->setEnabled(true);
    actions[PropertyAction]->setEnabled(true);
    // Open and properties serve one file.
    if (tableWidget->selectionModel()->selectedRows().size() > 1
        || listWidget->selectionModel()->selectedIndexes().size() > 1) {
        actions[OpenAction]->setEnabled(false);
        actions[PropertyAction]->setEnabled(false);
    }
    // The hit test uses whichever view is visible, so clicking on empty space shows no menu.
    const bool overItem = listWidget->isHidden() ? tableWidget->itemAt(pos) != nullptr
                                                 : listWidget->itemAt(pos) != nullptr;
    if (overItem)
        m_contextMenu->exec(QCursor::pos());
}

QStringList CloudDocView::selectedFiles()
{
    // m_selectedIds is rebuilt on every call, so it always reflects the current selection.
    m_selectedIds.clear();
    if (!listWidget->isHidden()) {
        // Each list item holds its file id in Qt::UserRole.
        for (QListWidgetItem* item : listWidget->selectedItems())
            m_selectedIds.append(item->data(Qt::UserRole).toString());
    }
    if (!tableWidget->isHidden()) {
        // selectedItems returns every selected cell of a row. Only the creator-column cell is
        // counted, and contains() drops duplicates, so each selected row gives its id at most
        // once.
        for (QTableWidgetItem* item : tableWidget->selectedItems()) {
            const QString id = item->data(Qt::UserRole).toString();
            if (item->column() == CreatorColumn && !m_selectedIds.contains(id))
                m_selectedIds.append(id);
        }
    }
    return m_selectedIds;
}

// ------------------------------------------------------------------ starting transfers

bool CloudDocView::canCreateNewTransfer(int count)
{
    // The whole batch is accepted or refused. With 98 transfers running, 2 new ones pass (100),
    // but 3 are refused (101) and none of them start.
    if (m_transferListFrame->runningCount() + count <= kMaxQueuedTransfers)
        return true;
    InformMsgBox::prompt(QStringLiteral("队列文件不能超过%1个").arg(QStringLiteral("100")), this);
    return false;
}

void CloudDocView::copyFileInfo(const DVNFileInfo& record, const QString& id, const QString& savePath,
                                const QString& projName, const QString& status, FileInfo& info)
{
    info.uid = m_userId;
    info.id = id;
    info.fileName = record.name;
    info.fileId = record.fileId;
    info.savePath = savePath;
    info.url = record.url;
    info.prjId = m_projId;
    info.prjName = projName;
    // The record size is in KiB as a float. It is scaled to bytes and truncated, so 1.5 KiB gives
    // 1536.
    info.fileSize = qint64(record.size * 1024);
    info.status = status;
    // Every copy starts as running; onUpload overwrites this for rows that fail or wait.
    info.transStatus = TransRunning;
}

// One sink per transfer; it reaches the panel and this browser only while
// they exist.
FileTransferSinkImpl* CloudDocView::newSink(const FileInfo& info)
{
    // The callbacks hold QPointers, so an update that arrives after the panel or the browser is
    // destroyed is dropped.
    QPointer<TransferListFrame> panel(m_transferListFrame);
    QPointer<CloudDocView> view(this);
    return new FileTransferSinkImpl(
        info,
        [panel](FileInfo& update) {
            if (panel)
                panel->updateTransfer(update);
        },
        [view](DVNFileInfo& record) {
            if (view)
                view->addFileInfo(record);
        });
}

void CloudDocView::startTransfer(FileInfo& info)
{
    // Without a service nothing starts and no row is added.
    if (!m_service)
        return;
    FileTransferSinkImpl* sink = newSink(info);
    FileTransferController* controller = nullptr;
    if (info.fileOperator == FileUpload) {
        DVNFileInfo record;
        // Under the row's id from the start, so that an upload that fails on
        // its way can be continued from the row as a paused one is.
        controller = m_service->uploadFile(&record, info.savePath, info.id, sink);
    } else {
        // The accepted lengths come from the recorded size; see downloadLengthsOf.
        controller = m_service->complexDownloadFile(info.url, info.savePath, sink, downloadLengthsOf(info));
    }
    // The controller is attached after creation because the service needs the sink to create it.
    sink->setController(controller);
    // Opened files get no row in the transfer list; only uploads and downloads do.
    if (info.fileOperator != FileOpen)
        m_transferListFrame->addTransfer(info, controller);
}

QString CloudDocView::freeDownloadPath(const QString& path) const
{
    const TransferListFrame* panel = m_transferListFrame;
    // freeDownloadName gets a test that reports whether a name is already a target of one of the
    // panel's transfers.
    return freeDownloadName(path, [panel](const QString& name) { return panel->isBusyPath(name); });
}

// ------------------------------------------------------------------ upload

void CloudDocView::onUpload()
{
    if (!m_service)
        return;
    m_uploadFiles = FileShell::instance().chooseFilesToOpen(this, QStringLiteral("上传"), TransferFolders::uploadStart(),
                                                            FileShell::allFilesFilter());
    if (m_uploadFiles.isEmpty())
        return;
    m_showTransferTip = true;
    // The folder is remembered before the queue check, so it is kept even if the batch is then
    // refused.
    TransferFolders::setUploadStart(QFileInfo(m_uploadFiles.first()).absoluteFilePath());
    if (!canCreateNewTransfer(m_uploadFiles.size()))
        return;
    // The CDN address is read once and shared by every file in the batch.
    const QString cdn = cdnAddress();
    for (const QString& path : qAsConst(m_uploadFiles)) {
        // QFileInfo::size() is 0 for a missing file, so a file that has vanished takes the
        // empty-file branch.
        const qint64 bytes = QFileInfo(path).size();
        DVNFileInfo record;
        // The name is the text after the last '/'. With no slash, lastIndexOf gives -1 and the
        // whole path is used.
        record.name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        record.uploadTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // For example, 1536 bytes gives 1.5 KiB.
        const float kilobytes = float(bytes) * 1.0f / 1024;
        record.size = kilobytes;
        record.url = cdn + QStringLiteral("upload");

        FileInfo info;
        info.fileOperator = FileUpload;
        copyFileInfo(record, newTransferId(), path, m_projName, QStringLiteral("0"), info);
        // The size limit is checked before emptiness. A rejected file still gets a failed row with
        // no controller, so the user can see why.
        if (kilobytes > kMaxUploadKilobytes) {
            info.transStatus = TransFailed;
            info.failReason = QStringLiteral("文件大小超过200M限制");
            m_transferListFrame->addTransfer(info, nullptr);
            showOperatTip(TransFailed, FileUpload);
        } else if (bytes == 0) {
            info.transStatus = TransFailed;
            info.failReason = QStringLiteral("空文件不能上传");
            m_transferListFrame->addTransfer(info, nullptr);
            showOperatTip(TransFailed, FileUpload);
        } else if (m_transferListFrame->runningUploadCount() >= TransferListFrame::kMaxRunningUploads) {
            info.transStatus = TransWaiting;
            m_transferListFrame->addTransfer(info, nullptr);
        } else {
            startTransfer(info);
        }
    }
}

// ------------------------------------------------------------------ download and open

QString CloudDocView::ShowFileDialog()
{
    return FileShell::instance().chooseFolder(this, QStringLiteral("请选择一个文件夹："));
}

void CloudDocView::onDownload()
{
    const QStringList ids = selectedFiles();
    // The queue check counts every selected id, including any whose record is later missing and
    // skipped.
    if (ids.isEmpty() || !canCreateNewTransfer(ids.size()))
        return;
    const bool single = ids.size() == 1;
    QString answer;
    if (single) {
        const DVNFileInfo* record = fileById(ids.first());
        if (!record)
            return;
        // The save dialog is prefilled with the last download folder and a local name built from
        // the file's name and id.
        answer = FileShell::instance().chooseSaveFile(
            this, QStringLiteral("下载"), TransferFolders::download() + safeLocalName(record->name, record->fileId));
    } else {
        answer = ShowFileDialog();
    }
    // An empty answer means the dialog was cancelled, and nothing is started.
    if (answer.isEmpty())
        return;
    m_showTransferTip = true;
    // A single file's answer is a file path, so its parent folder is remembered. For several files
    // the answer is itself the folder.
    const QString folder = single ? QFileInfo(answer).absolutePath() : QFileInfo(answer).absoluteFilePath();
    TransferFolders::setDownload(folder);
    for (const QString& id : ids) {
        // Ids whose record is gone are skipped without a message.
        const DVNFileInfo* record = fileById(id);
        if (!record)
            continue;
        const QString target =
            single ? answer : QStringLiteral("%1/%2").arg(folder, safeLocalName(record->name, record->fileId));
        FileInfo info;
        info.fileOperator = FileDownload;
        // Even a path chosen in the dialog can be changed by freeDownloadPath if another transfer
        // already targets that path.
        copyFileInfo(*record, newTransferId(), freeDownloadPath(target), m_projName, QStringLiteral("0"), info);
        startTransfer(info);
    }
}

void CloudDocView::onOpen()
{
    openFile();
}

void CloudDocView::itemDoubleClicked(QListWidgetItem*)
{
    openFile();
}

void CloudDocView::itemDoubleClicked(QTableWidgetItem*)
{
    openFile();
}

// Opened files go to the user's private temporary folder: the shared one is
// open to every user of the machine.
void CloudDocView::openFile()
{
    const QStringList ids = selectedFiles();
    if (ids.isEmpty())
        return;
    // An empty result means no private folder is available, and nothing is downloaded.
    const QString folder = PrivateFolder::userTemp();
    if (folder.isEmpty()) {
        qCDebug(lcCloudDocView) << "no private temporary folder, nothing opened";
        return;
    }
    for (const QString& id : ids) {
        const DVNFileInfo* record = fileById(id);
        if (!record)
            continue;
        const QString path = QStringLiteral("%1/%2").arg(folder, safeLocalName(record->name, record->fileId));
        // Any earlier copy at this path is deleted first, so the open uses a fresh download rather
        // than an old file.
        QFile::remove(path);
        FileInfo info;
        info.fileOperator = FileOpen;
        // No id is given, because open transfers get no row in the transfer list.
        copyFileInfo(*record, QString(), freeDownloadPath(path), m_projName, QStringLiteral("0"), info);
        startTransfer(info);
    }
}

// ------------------------------------------------------------------ continuing from the transfer list

void CloudDocView::uploadFile(const FileInfo& fileInfo)
{
    // The sink is built even when there is no service, so the failure reaches the existing row
    // through the usual callback.
    FileTransferSinkImpl* sink = newSink(fileInfo);
    if (!m_service) {
        sink->finished(TransFailed, QString());
        return;
    }
    DVNFileInfo record;
    // The transfer's id is the name its upload id was kept under at the pause.
    FileTransferController* controller = m_service->uploadFile(&record, fileInfo.savePath, fileInfo.id, sink);
    sink->setController(controller);
    // The new controller is attached to the row that already exists under this id.
    m_transferListFrame->setTransferController(fileInfo.id, controller);
}

// The upload kept for the row (its id kept under the row's id) is aborted at
// the store, away from this thread.
void CloudDocView::giveupUpload(const FileInfo& fileInfo)
{
    giveUpKeptUpload(fileInfo.id, fileInfo.savePath);
}

void CloudDocView::downloadFile(const FileInfo& fileInfo)
{
    // The same as uploadFile: without a service the row is marked failed through the sink.
    FileTransferSinkImpl* sink = newSink(fileInfo);
    if (!m_service) {
        sink->finished(TransFailed, QString());
        return;
    }
    FileTransferController* controller =
        m_service->complexDownloadFile(fileInfo.url, fileInfo.savePath, sink, downloadLengthsOf(fileInfo));
    sink->setController(controller);
    m_transferListFrame->setTransferController(fileInfo.id, controller);
}

// ------------------------------------------------------------------ delete

void CloudDocView::centreOnBrowser(QWidget* box)
{
    // The box is sized first, so its width and height match its content before centring.
    box->adjustSize();
    // Example: with the centre at global (500,400) and a 200x100 box, the box moves to (400,350).
    box->move(mapToGlobal(rect().center()) - QPoint(box->width() / 2, box->height() / 2));
}

void CloudDocView::onDelete()
{
    VQMessageBox box(QStringLiteral("确认要删除所选文件？"), QStringLiteral("取消"), QStringLiteral("确定"), this);
    centreOnBrowser(&box);
    // The file is only deleted when the dialog returns Accepted.
    if (box.exec() == QDialog::Accepted)
        deleteFile();
}

void CloudDocView::deleteFile()
{
    const QStringList ids = selectedFiles();
    if (ids.isEmpty() || !m_service)
        return;
    bool refused = false;
    for (const QString& id : ids) {
        // Each id is deleted by its own call. Code 0 removes the file locally, code 2 counts as a
        // refusal, and any other code shows a network prompt and stops. Files already deleted stay
        // removed, and later ids are not tried.
        const int code = m_service->deleteFiles(id);
        qCCritical(lcCloudDocView) << "deleteFile:" << code;
        if (code == 0) {
            removeByFileId(id);
        } else if (code == 2) {
            refused = true;
        } else {
            InformMsgBox::prompt(QStringLiteral("网络异常，请检查网络后再试！"), this);
            return;
        }
    }
    // Only the uploader of a file may delete it.
    if (refused)
        InformMsgBox::prompt(QStringLiteral("抱歉，当前版本仅支持文件上传者本人删除"), this);
}

void CloudDocView::removeByFileId(const QString& fileId)
{
    // Rows are walked backwards, so removeRow does not shift rows that have not been visited yet.
    for (int row = tableWidget->rowCount() - 1; row >= 0; --row) {
        QTableWidgetItem* idItem = tableWidget->item(row, CreatorColumn);
        if (!idItem || idItem->data(Qt::UserRole).toString() != fileId)
            continue;
        // m_tableItems tracks the name-column item of each row, so that item is dropped before the
        // row is destroyed.
        m_tableItems.removeOne(tableWidget->item(row, NameColumn));
        tableWidget->removeRow(row);
    }
    for (int row = listWidget->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = listWidget->item(row);
        if (item->data(Qt::UserRole).toString() != fileId)
            continue;
        m_listItems.removeOne(item);
        // Deleting the item also removes it from the list widget.
        delete item;
    }
    // Only the first matching record is erased, and the break is needed because erase invalidates
    // the iterator.
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if (it->fileId == fileId) {
            m_files.erase(it);
            break;
        }
    }
    // The placeholder reappears only when the table has no rows left.
    if (tableWidget->rowCount() == 0)
        setPlaceholderShown(true);
}

// ------------------------------------------------------------------ properties

void CloudDocView::fileProperty()
{
    const QStringList ids = selectedFiles();
    if (ids.isEmpty())
        return;
    // Only the first selected file is shown; the menu disables this entry when several files are
    // selected.
    const DVNFileInfo* record = fileById(ids.first());
    if (!record)
        return;
    auto* sheet = new VQFileProperty(this);
    const QString name = neutralisedText(record->name);
    sheet->setFileName(name);
    // The icon is looked up by the raw name plus "_Shape", not by the neutralised name.
    sheet->setFileIcon(fileTypeIconTable::instance().iconPath(QStringLiteral("%1_Shape").arg(record->name)));
    sheet->setFileAuthor(neutralisedText(record->creatorName));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The type is the text after the last dot, so "a.tar.gz" shows "gz". A name with no dot shows
    // the whole name.
    sheet->setFileType(dot < 0 ? name : name.mid(dot + 1));
    sheet->setFileLocation(QStringLiteral("所有文件"));
    // The KiB size is converted back to bytes for the size text.
    sheet->setFileSize(fileSizeText(qint64(record->size * 1024)));
    // An upload time that does not parse gives an invalid date, and its toString is empty.
    sheet->setCreateTime(QDateTime::fromString(record->uploadTime, QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                             .toString(QStringLiteral("yyyy.MM.dd")));
    centreOnBrowser(sheet);
    sheet->exec();
}
