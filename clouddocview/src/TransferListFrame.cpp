/*
 * Shows the signed-in user's uploads and downloads as a table with matching FileInfo records in
 * m_transfers. The name cell of each row holds its record id under Qt::UserRole, which every row
 * lookup goes through, and cell widgets show the status and the buttons. Changes are made on a
 * copy of a record and handed to updateTransfer, which refreshes the row, writes the copy back and
 * starts the next waiting upload when a slot may be free. At most kMaxRunningUploads uploads run
 * at once and further uploads wait. initUI must run before the list is used; several methods
 * return early while m_table is null.
 */
#include "details/TransferListFrame.h"

#include "FileShell.h"
#include "details/FileSizeText.h"
#include "details/TableWidgetLineDelegate.h"
#include "details/TransferListFile.h"
#include "details/TransferOperatorFrame.h"
#include "details/TransferStatusFrame.h"

#include "FileTransfer.h"
#include "NeutralisedText.h"
#include "QSettingsWrapper.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "VQMessageBox.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The transfer list's columns, in their order.
enum TransferColumn {
    TransferNameColumn, TransferProjectColumn, TransferSizeColumn, TransferStatusColumn, TransferOperatorColumn,
    TransferColumnCount
};

// Done, gone and failed transfers are over; running, waiting and paused ones may still write to
// their file.
bool hasEnded(FileTransStatus state)
{
    return state == TransDone || state == TransGone || state == TransFailed;
}

} // namespace

TransferListFrame::TransferListFrame(QWidget* parent)
    : QFrame(parent)
{
}

// Running transfers are paused first so they are saved as paused; the table is deleted before its
// delegate so it never holds a deleted delegate.
TransferListFrame::~TransferListFrame()
{
    onAllPause();
    saveConfig(m_userId);
    delete m_table;
    delete m_delegate;
}

void TransferListFrame::initUI()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 0, 0);
    layout->setSpacing(20);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("TransferListFrame_tableWidget"));
    m_table->setColumnCount(TransferColumnCount);
    m_table->setHorizontalHeaderLabels({QStringLiteral("文件名"), QStringLiteral("项目"), QStringLiteral("大小"),
                                        QStringLiteral("进度"), QString()});
    m_table->setFrameShadow(QFrame::Sunken);
    const int widths[TransferColumnCount] = {250, 150, 70, 120, 100};
    for (int column = 0; column < TransferColumnCount; ++column)
        m_table->setColumnWidth(column, widths[column]);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setShowGrid(false);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(50);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalScrollBar()->setObjectName(QStringLiteral("TransferListFrame_ScrollBar"));
    m_table->setAutoScroll(false);
    m_delegate = new TableWidgetLineDelegate(m_table);
    m_table->setItemDelegate(m_delegate);
    layout->addWidget(m_table);

    m_bar = new QHBoxLayout;
    m_bar->setSpacing(2);
    m_bar->setContentsMargins(20, 0, 20, 10);
    m_allRemove = new VQLabel(QStringLiteral("TransferListFrame_allRemove"), this);
    m_allRemove->setText(QStringLiteral("清空传输列表"));
    // Queued, so allRemoveList and its confirmation box run from the event loop after the click
    // has been handled.
    m_allRemove->connectClicked(this, SLOT(allRemoveList()), Qt::QueuedConnection);
    m_allRemove->setCursor(Qt::PointingHandCursor);
    m_bar->addWidget(m_allRemove);
    m_bar->addStretch();
    auto makeButton = [this](const char* objectName, const QString& text, void (TransferListFrame::*slot)()) {
        auto* button = new VQButton(QString::fromLatin1(objectName), this);
        button->setText(text);
        button->setCursor(Qt::PointingHandCursor);
        // Connected to pressed, so the action runs when the button goes down, not on release.
        connect(button, &QPushButton::pressed, this, slot, Qt::DirectConnection);
        m_bar->addWidget(button);
        return button;
    };
    m_allPause = makeButton("TransferListFrame_allPause", QStringLiteral("全部暂停"), &TransferListFrame::onAllPause);
    m_allStart = makeButton("TransferListFrame_allStart", QStringLiteral("全部开始"), &TransferListFrame::onAllStart);
    m_allGiveup =
        makeButton("TransferListFrame_allGiveup", QStringLiteral("全部放弃"), &TransferListFrame::onAllGiveup);
    layout->addLayout(m_bar);
    // Sets the buttons for the empty list, leaving each of them disabled.
    updateAllButtons();
}

// ------------------------------------------------------------------ rows

void TransferListFrame::addTransfer(const FileInfo& info, FileTransferController* controller)
{
    // The newest transfer goes first both in m_transfers and in the table.
    m_transfers.prepend(info);
    addRow(info, TransferColumnCount, true, controller);
    updateAllButtons();
}

void TransferListFrame::addRow(const FileInfo& info, int columnCount, bool atTop, FileTransferController* controller)
{
    // New transfers go to the top; rows loaded from the list file are appended in their stored
    // order.
    const int row = atTop ? 0 : m_table->rowCount();
    // Emitted before the row exists, so the count comes from m_transfers, which the caller has
    // already updated.
    emit updateFileCount(m_transfers.size());
    m_table->insertRow(row);
    for (int column = 0; column < columnCount; ++column) {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        switch (column) {
        case TransferNameColumn:
            item->setText(neutralisedText(info.fileName));
            // This id is what rowId returns and what every lookup from a row to its record uses.
            item->setData(Qt::UserRole, info.id);
            break;
        case TransferProjectColumn:
            item->setText(neutralisedText(info.prjName));
            break;
        case TransferSizeColumn:
            item->setText(fileSizeText(info.fileSize));
            break;
        case TransferStatusColumn: {
            // Created without a parent; setCellWidget hands it to the table.
            auto* status = new TransferStatusFrame;
            status->setFileInfo(info);
            m_table->setCellWidget(row, column, status);
            break;
        }
        case TransferOperatorColumn: {
            auto* buttons = new TransferOperatorFrame(info.id, controller, this);
            buttons->setTransStatus(info.transStatus, info.canStartAgain());
            connect(buttons, &TransferOperatorFrame::startFileTransfer, this, &TransferListFrame::onStartFileTransfer);
            connect(buttons, &TransferOperatorFrame::pauseFileTransfer, this, &TransferListFrame::pauseFileTransfer);
            connect(buttons, &TransferOperatorFrame::giveupFileTransfer, this,
                    &TransferListFrame::onGiveupFileTransfer);
            connect(buttons, &TransferOperatorFrame::openFile, this, &TransferListFrame::onOpenFile);
            connect(buttons, &TransferOperatorFrame::deleteFile, this, &TransferListFrame::deleteFile);
            m_table->setCellWidget(row, column, buttons);
            break;
        }
        default:
            break;
        }
        // Every column gets an item, including the two shown as cell widgets, so every cell
        // carries the same flags.
        m_table->setItem(row, column, item);
    }
    // New cell widgets are laid out when the table is shown again.
    m_table->hide();
    m_table->show();
}

QString TransferListFrame::rowId(int row) const
{
    const QTableWidgetItem* item = m_table->item(row, TransferNameColumn);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

TransferStatusFrame* TransferListFrame::statusFrame(int row) const
{
    return qobject_cast<TransferStatusFrame*>(m_table->cellWidget(row, TransferStatusColumn));
}

TransferOperatorFrame* TransferListFrame::operatorFrame(int row) const
{
    return qobject_cast<TransferOperatorFrame*>(m_table->cellWidget(row, TransferOperatorColumn));
}

// Copies the first record whose id matches; callers change the copy and pass it back through
// updateTransfer.
bool TransferListFrame::findTransfer(const QString& id, FileInfo& info) const
{
    for (const FileInfo& entry : m_transfers) {
        if (entry.hasId(id)) {
            info = entry;
            return true;
        }
    }
    return false;
}

void TransferListFrame::updateStoredTransfer(const FileInfo& info)
{
    // Only the upload id, state, status text and byte count are taken over; every other field of
    // the stored record is kept.
    for (FileInfo& entry : m_transfers) {
        if (entry.hasId(info.id)) {
            entry.uploadId = info.uploadId;
            entry.transStatus = info.transStatus;
            entry.status = info.status;
            entry.fileTransTotalSize = info.fileTransTotalSize;
            return;
        }
    }
}

// Refreshes every row with the id, then writes the record back. A record without a row is left
// untouched and raises no signals, so reports for a transfer that was given up are dropped.
void TransferListFrame::updateTransfer(FileInfo& info)
{
    bool found = false;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (rowId(row) != info.id)
            continue;
        found = true;
        if (TransferStatusFrame* status = statusFrame(row))
            status->setFileInfo(info);
        if (TransferOperatorFrame* buttons = operatorFrame(row)) {
            buttons->setTransStatus(info.transStatus, info.canStartAgain());
            // A transfer that is not running has handed its controller back
            // (the sink releases it after the finish), so the row forgets it.
            if (info.transStatus != TransRunning)
                buttons->setController(nullptr);
        }
    }
    if (!found)
        return;
    updateStoredTransfer(info);
    m_table->viewport()->update();
    updateAllButtons();
    // Pauses raise no transEnd but, like ends, may free an upload slot, so the next waiting upload
    // is tried.
    if (info.transStatus == TransDone || info.transStatus == TransFailed)
        emit transEnd(info.transStatus, info.fileOperator);
    if (info.transStatus == TransDone || info.transStatus == TransFailed || info.transStatus == TransPaused)
        startNextWaiting();
}

// Only the first row with the id gets the controller.
void TransferListFrame::setTransferController(const QString& id, FileTransferController* controller)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (rowId(row) == id) {
            if (TransferOperatorFrame* buttons = operatorFrame(row))
                buttons->setController(controller);
            return;
        }
    }
}

void TransferListFrame::removeTransfer(const QString& id)
{
    // Walks backwards so that removing a row does not shift rows still to be checked.
    for (int row = m_table->rowCount() - 1; row >= 0; --row)
        if (rowId(row) == id)
            m_table->removeRow(row);
    // Only the first record with the id is removed.
    for (int i = 0; i < m_transfers.size(); ++i) {
        if (m_transfers.at(i).hasId(id)) {
            m_transfers.remove(i);
            break;
        }
    }
}

// ------------------------------------------------------------------ counts

int TransferListFrame::countOf(FileTransStatus state, int fileOperator) const
{
    // A fileOperator of 0 counts every type; runningUploadCount passes FileUpload to count only
    // running uploads.
    int count = 0;
    for (const FileInfo& entry : m_transfers)
        if (entry.hasState(state) && (fileOperator == 0 || entry.fileOperator == fileOperator))
            ++count;
    return count;
}

int TransferListFrame::runningCount() const
{
    return countOf(TransRunning);
}

int TransferListFrame::runningUploadCount() const
{
    return countOf(TransRunning, FileUpload);
}

int TransferListFrame::transferCount() const
{
    return m_transfers.size();
}

int TransferListFrame::pausedCount() const
{
    return countOf(TransPaused);
}

int TransferListFrame::waitingCount() const
{
    return countOf(TransWaiting);
}

// A path stays busy while any record using it is neither done, gone nor failed.
bool TransferListFrame::isBusyPath(const QString& path) const
{
    for (const FileInfo& entry : m_transfers)
        if (entry.savePath == path && !hasEnded(entry.transStatus))
            return true;
    return false;
}

// ------------------------------------------------------------------ scheduling

void TransferListFrame::startNextWaiting()
{
    // m_pausingAll stops the waiting-to-paused changes made by onAllPause from starting the next
    // waiting upload through updateTransfer.
    if (m_pausingAll || runningUploadCount() >= kMaxRunningUploads)
        return;
    // Takes the first waiting record in list order and marks only the stored record running; its
    // row widgets are not refreshed here.
    for (FileInfo& entry : m_transfers) {
        if (entry.hasState(TransWaiting)) {
            entry.transStatus = TransRunning;
            const FileInfo copy = entry;
            emit continueUpload(copy);
            return;
        }
    }
}

void TransferListFrame::startTransfer(const QString& id, FileTransferController*)
{
    FileInfo copy;
    // Only paused or waiting transfers, or ones that canStartAgain accepts, are started; anything
    // else is ignored.
    if (!findTransfer(id, copy)
        || !(copy.hasState(TransPaused) || copy.hasState(TransWaiting) || copy.canStartAgain()))
        return;
    if (copy.hasState(TransFailed)) {
        // A failed download kept nothing: it starts over. The row shows the
        // progress from here, not the failure.
        if (copy.fileOperator == FileDownload)
            copy.fileTransTotalSize = 0;
        copy.status = copy.progressText();
    }
    // Downloads start at once; only uploads are held to the running-upload limit.
    if (copy.fileOperator == FileDownload) {
        // Running from now on, so a second start cannot begin a second
        // download into the same file.
        copy.transStatus = TransRunning;
        updateStoredTransfer(copy);
        emit continueDownload(copy);
    } else if (runningUploadCount() >= kMaxRunningUploads) {
        // The upload waits; startNextWaiting starts it once a running upload pauses, fails or
        // finishes.
        copy.transStatus = TransWaiting;
    } else {
        copy.transStatus = TransRunning;
        updateStoredTransfer(copy);
        emit continueUpload(copy);
    }
    // Applies the new state and status text to the row and stores them.
    updateTransfer(copy);
}

void TransferListFrame::onStartFileTransfer(QString id, FileTransferController* fileTransferController)
{
    // The check uses the upload count whatever the row's type, so at the limit the box appears for
    // any start from a row button.
    if (runningUploadCount() >= kMaxRunningUploads) {
        VQMessageBox box(QStringLiteral("同时只能上传%1个文件?").arg(kMaxRunningUploads), QStringLiteral("确定"), this);
        box.exec();
        return;
    }
    startTransfer(id, fileTransferController);
}

void TransferListFrame::pauseFileTransfer(QString id, FileTransferController* fileTransferController)
{
    FileInfo copy;
    if (!findTransfer(id, copy))
        return;
    // A waiting transfer has nothing running yet, so it becomes paused directly.
    if (copy.hasState(TransWaiting)) {
        copy.transStatus = TransPaused;
        updateTransfer(copy);
        return;
    }
    // Without a controller there is no running transfer to stop.
    if (!fileTransferController)
        return;
    // Uploads use pauseAndStore with the id; downloads use a plain pause.
    if (copy.fileOperator == FileUpload)
        fileTransferController->pauseAndStore(id);
    else
        fileTransferController->pause();
}

// ------------------------------------------------------------------ give up, view, delete

bool TransferListFrame::confirm(const QString& message, const QString& cancelText, const QString& confirmText)
{
    VQMessageBox box(message, cancelText, confirmText, this);
    // True only when the dialog is accepted.
    return box.exec() == QDialog::Accepted;
}

void TransferListFrame::onGiveupFileTransfer(QString id, FileTransferController* fileTransferController)
{
    if (!confirm(QStringLiteral("确定要放弃吗?"), QStringLiteral("取消"), QStringLiteral("放弃")))
        return;
    giveupTransfer(id, fileTransferController);
    updateAllButtons();
}

void TransferListFrame::giveupTransfer(const QString& id, FileTransferController* controller)
{
    FileInfo copy;
    // Done and gone transfers cannot be given up; their rows stay.
    if (!findTransfer(id, copy) || copy.hasState(TransDone) || copy.hasState(TransGone))
        return;
    // The row goes first, so the finish report of the cancel finds none.
    removeTransfer(id);
    // A running transfer is cancelled through its controller; a running one without a controller
    // gets no call.
    if (copy.hasState(TransRunning) && controller)
        controller->cancel();
    else if (copy.fileOperator == FileUpload && !copy.hasState(TransRunning) && copy.failReason.isEmpty())
        emit giveupUpload(copy); // paused, waiting or failed: the store may hold its parts
    // A download's .kx and .kx.config files are removed in any state; the file at savePath itself
    // stays.
    if (copy.fileOperator == FileDownload) {
        QFile::remove(copy.savePath + QStringLiteral(".kx"));
        QFile::remove(copy.savePath + QStringLiteral(".kx.config"));
    }
}

void TransferListFrame::giveupAll()
{
    m_allGiveup->setEnabled(false);
    // giveupTransfer removes every row with the id, so later indexes may already be past the end
    // of the table; those are skipped.
    for (int row = m_table->rowCount() - 1; row >= 0; --row) {
        if (row >= m_table->rowCount())
            continue;
        TransferOperatorFrame* buttons = operatorFrame(row);
        // The row's controller is taken before giveupTransfer removes the row.
        giveupTransfer(rowId(row), buttons ? buttons->controller() : nullptr);
    }
    m_allGiveup->setEnabled(true);
}

void TransferListFrame::onOpenFile(QString id)
{
    FileInfo copy;
    if (!findTransfer(id, copy))
        return;
    // An existing file is shown in its folder; a missing one is reported and its row is marked
    // gone.
    if (QFileInfo::exists(copy.savePath)) {
        FileShell::instance().showInFolder(copy.savePath);
        return;
    }
    VQMessageBox box(QStringLiteral("文件已不存在!"), QStringLiteral("确定"), this);
    box.exec();
    copy.transStatus = TransGone;
    updateTransfer(copy);
}

void TransferListFrame::deleteFile(QString id)
{
    // Removes the row and record without cancelling or pausing anything.
    removeTransfer(id);
    updateAllButtons();
}

// ------------------------------------------------------------------ list-wide

void TransferListFrame::onAllPause()
{
    if (!m_table)
        return;
    m_allPause->setEnabled(false);
    m_pausingAll = true;
    // Rows without a matching record are skipped.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        FileInfo copy;
        if (!findTransfer(rowId(row), copy))
            continue;
        if (copy.hasState(TransRunning)) {
            TransferOperatorFrame* buttons = operatorFrame(row);
            // pauseFileTransfer does nothing for a running transfer whose row has no controller.
            pauseFileTransfer(copy.id, buttons ? buttons->controller() : nullptr);
        } else if (copy.hasState(TransWaiting)) {
            copy.transStatus = TransPaused;
            updateTransfer(copy);
        }
    }
    m_pausingAll = false;
    m_allPause->setEnabled(true);
    updateAllButtons();
}

void TransferListFrame::onAllStart()
{
    m_allStart->setEnabled(false);
    // Unlike the row button, no limit box is shown: uploads beyond the limit become waiting in
    // startTransfer.
    for (int row = 0; row < m_table->rowCount(); ++row)
        startTransfer(rowId(row), nullptr);
    m_allStart->setEnabled(true);
    updateAllButtons();
}

void TransferListFrame::onAllGiveup()
{
    if (!confirm(QStringLiteral("确定要放弃吗?"), QStringLiteral("取消"), QStringLiteral("放弃")))
        return;
    giveupAll();
    updateAllButtons();
}

void TransferListFrame::allRemoveList()
{
    if (m_transfers.isEmpty())
        return;
    // Only done and failed records count as ended here, so a gone record also adds the give-up
    // warning.
    bool allEnded = true;
    for (const FileInfo& entry : m_transfers)
        if (!entry.hasState(TransDone) && !entry.hasState(TransFailed))
            allEnded = false;
    QString message = QStringLiteral("确定要清空列表吗？");
    if (!allEnded)
        message += QStringLiteral("\n(正在传输的文件会被放弃传输)");
    if (!confirm(message, QStringLiteral("取消"), QStringLiteral("确定")))
        return;
    // giveupAll leaves done and gone transfers in place; clearing the records and rows afterwards
    // removes them as well.
    giveupAll();
    m_transfers.clear();
    updateAllButtons();
    for (int row = m_table->rowCount() - 1; row >= 0; --row)
        m_table->removeRow(row);
    emit updateFileCount(0);
}

void TransferListFrame::updateAllButtons()
{
    if (!m_table)
        return;
    const int running = runningCount();
    const int paused = pausedCount();
    // Paused records that canStartAgain also accepts are counted twice; the sum is only tested
    // against zero.
    int startable = paused;
    for (const FileInfo& entry : m_transfers)
        startable += entry.canStartAgain() ? 1 : 0;
    m_allPause->setEnabled(running > 0);
    m_allGiveup->setEnabled(running + paused + waitingCount() > 0);
    m_allStart->setEnabled(startable > 0);
    m_allRemove->setEnabled(!m_transfers.isEmpty());
}

// ------------------------------------------------------------------ the list file

void TransferListFrame::saveConfig(const QString& userId)
{
    if (!m_table)
        return;
    QVector<FileInfo> list;
    // Records are collected in row order, so the file keeps the order shown in the table.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        FileInfo entry;
        if (!findTransfer(rowId(row), entry))
            continue;
        // Nothing runs after a restart: running and waiting transfers come
        // back paused, with the text they last showed.
        if (entry.hasState(TransRunning) || entry.hasState(TransWaiting))
            entry.transStatus = TransPaused;
        list.append(entry);
    }
    // Nothing is written when openTransferList rejects the user id.
    if (std::unique_ptr<QSettingsWrapper> file = openTransferList(userId))
        writeTransferList(*file, list);
}

void TransferListFrame::loadConfig(const QString& userId)
{
    // Loading the same user again keeps the current list instead of reading the file.
    if (!m_table || userId == m_userId)
        return;
    m_userId = userId;
    for (int row = m_table->rowCount() - 1; row >= 0; --row)
        m_table->removeRow(row);
    m_transfers.clear();
    if (std::unique_ptr<QSettingsWrapper> file = openTransferList(userId))
        readTransferList(*file, m_transfers);
    for (FileInfo& entry : m_transfers) {
        // A finished download whose file has disappeared comes back as gone.
        if (entry.hasState(TransDone) && !QFileInfo::exists(entry.savePath))
            entry.transStatus = TransGone;
        // Loaded rows get no controller, since no transfer runs for them yet.
        addRow(entry, TransferColumnCount, false, nullptr);
    }
    emit updateFileCount(m_transfers.size());
    updateAllButtons();
}
