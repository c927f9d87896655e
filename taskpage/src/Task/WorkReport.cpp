/*
 * Collects a work report's text and attached files, uploads the files through a cloud file
 * service, and then sends the report with its attachments to the task store. Each file is an
 * UploadRecord tying together its tile, upload controller and sink. onUploadFile starts uploads
 * for the records not yet done, each ending sink queues a send, and sendReport goes on only once
 * no record is pending. m_sendQueued merges those queued sends into one, and m_askingToClose holds
 * it back while the close question is open.
 */
#include "Task/WorkReport.h"

#include "Task/AttachmentEntry.h"
#include "details/AskOkCancel.h"
#include "details/TaskPageLog.h"
#include "Task/TaskStorager.h"
#include "Task/TextLimit.h"
#include "Task/WorkReportSink.h"

#include "ContactBook.h"
#include "ContactRecords.h"
#include "DlgTitleBar.h"
#include "FileDisplayWdt.h"
#include "FileShell.h"
#include "FlowLayout.h"
#include "ICloudDocService.h"
#include "IDVNPrjTaskStorager.h"
#include "IDVNTask.h"
#include "OMessageBox.h"
#include "TabLeavesEditor.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "WarningMsgBox.h"

#include "pb_hxr_req.pb.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

WorkReport::WorkReport(IDVNPrjTask* task, QWidget* parent)
    : VQDialog(parent)
    , m_task(task)
{
    setTitleTxt(QStringLiteral("工作汇报"));
    setFixedSize(420, 450);
    // Closing from the title bar goes through closeDialog, so pending uploads are asked about and
    // stopped.
    disconnect(titlebar(), &DlgTitleBar::closeSignal, this, nullptr);
    connect(titlebar(), &DlgTitleBar::closeSignal, this, &WorkReport::closeDialog);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);

    m_textEdit = new QPlainTextEdit(this);
    m_textEdit->setObjectName(QStringLiteral("WorkReport_textEdit"));
    m_textEdit->setFixedHeight(150);
    m_textEdit->setPlaceholderText(QStringLiteral("输入汇报内容"));
    // Tab (Ctrl+Tab too) goes on to the files and the report button; a report
    // holds no tab.
    makeTabLeave(m_textEdit);
    connect(m_textEdit, &QPlainTextEdit::textChanged, this, &WorkReport::slotTextChanged);

    m_addFileFrame = new QFrame(this);
    auto* addColumn = new QVBoxLayout(m_addFileFrame);
    addColumn->setContentsMargins(0, 10, 0, 0);
    addColumn->setSpacing(5);
    m_addFileButton = new VQButton(QStringLiteral("WorkReport_addFileBtn"), m_addFileFrame);
    connect(m_addFileButton, &QAbstractButton::clicked, this, &WorkReport::onAddFile);
    addColumn->addWidget(m_addFileButton);
    auto* addLabel = new VQLabel(QStringLiteral("WorkReport_addFileLabel"), m_addFileFrame);
    addLabel->setAlignment(Qt::AlignCenter);
    addLabel->setText(QStringLiteral("添加文件"));
    addColumn->addWidget(addLabel);

    m_tiles = new FlowLayout(0, 20, 20);
    m_tiles->addWidget(m_addFileFrame);

    createOkBtn(false);
    m_okBtn->setText(QStringLiteral("汇报"));
    connect(m_okBtn, &QAbstractButton::clicked, this, &WorkReport::onUploadFile);

    column->addWidget(m_textEdit);
    column->addLayout(m_tiles);
    column->addStretch();
    column->addWidget(m_okBtn);
    addSubLayout(column);
}

WorkReport::~WorkReport()
{
    // The upload threads report into the sinks: stop them all first.
    for (UploadRecord* record : qAsConst(m_records))
        stopUpload(record);
    // stopUpload has already deleted each sink, so this frees only the records; the tiles are
    // child widgets of the dialog.
    qDeleteAll(m_records);
    // The service is created on the first upload, so it may be absent.
    if (m_service)
        m_service->release();
}

void WorkReport::stopUpload(UploadRecord* record)
{
    // Cancel and release come before the sink is deleted, and both pointers are nulled, so a
    // second call on the same record does nothing harmful.
    if (record->controller) {
        record->controller->cancel();
        record->controller->release();
        record->controller = nullptr;
    }
    delete record->sink;
    record->sink = nullptr;
}

bool WorkReport::anyRecord(int code) const
{
    for (const UploadRecord* record : m_records) {
        if (record->code == code)
            return true;
    }
    return false;
}

void WorkReport::slotTextChanged()
{
    // dropTextBeyond's setPlainText raises textChanged again; that nested call finds the text
    // within kMaxText and returns.
    dropTextBeyond(m_textEdit, kMaxText);
}

void WorkReport::updateAddFileFrame()
{
    // Shown while another file fits; one that stays shown keeps the focus.
    m_addFileFrame->setVisible(m_records.size() < kMaxFiles);
}

void WorkReport::onAddFile()
{
    const QStringList files = FileShell::instance().chooseFilesToOpen(this, tr("Add File"), QDir::homePath(),
                                                                      FileShell::allFilesFilter());
    if (files.isEmpty())
        return;
    // A selection that would go past kMaxFiles is refused whole, before any tile is made.
    if (m_records.size() + files.size() > kMaxFiles) {
        WarningMsgBox::prompt(tr("you can only add 4 files."), this, 2000);
        return;
    }
    // The add frame is taken out and put back after the new tiles, so it stays the last item.
    m_tiles->removeWidget(m_addFileFrame);
    QString refused;
    for (const QString& file : files) {
        // The first refused file stops the loop: the files before it are kept, it and those after
        // it are dropped, and the reason is shown once the layout is whole again. Example: of
        // three files, a refused second one leaves only the first added.
        refused = attachmentRefusal(file);
        if (!refused.isEmpty())
            break;
        auto* tile = new FileDisplayWdt(file, this);
        m_tiles->addWidget(tile);
        connect(tile, &FileDisplayWdt::removeWdt, this, &WorkReport::onRemoveWdt);
        auto* record = new UploadRecord;
        record->path = file;
        record->code = UploadPending;
        record->tile = tile;
        m_records.append(record);
    }
    m_tiles->addWidget(m_addFileFrame);
    updateAddFileFrame();
    if (!refused.isEmpty())
        WarningMsgBox::prompt(refused, this, 2000);
}

void WorkReport::onRemoveWdt(FileDisplayWdt* tile)
{
    for (int i = 0; i < m_records.size(); ++i) {
        UploadRecord* record = m_records.at(i);
        if (record->tile != tile)
            continue;
        m_records.removeAt(i);
        stopUpload(record);
        delete record;
        break;
    }
    m_tiles->removeWidget(tile);
    tile->hide();
    // The tile emitted the signal that led here, so it is hidden now and deleted later rather than
    // destroyed inside its own emission.
    tile->deleteLater();
    updateAddFileFrame();
}

void WorkReport::onUploadFile()
{
    if (m_textEdit->toPlainText().isEmpty()) {
        WarningMsgBox::prompt(QStringLiteral("汇报内容不能为空"), this, 2000);
        return;
    }
    // The report button stays disabled through the uploads; sendReport enables it again once none
    // is pending.
    m_okBtn->setEnabled(false);
    bool toUpload = false;
    for (const UploadRecord* record : qAsConst(m_records))
        toUpload = toUpload || record->code != UploadDone;
    // With no files, or every one already stored, the report goes out at once.
    if (!toUpload) {
        sendReport();
        return;
    }

    m_addFileFrame->hide();
    if (!m_service)
        m_service = createCloudFileService(QString(), QString());
    // Every file not stored yet goes up again, a failed one too.
    for (UploadRecord* record : qAsConst(m_records)) {
        if (record->code == UploadDone)
            continue;
        // stopUpload clears any earlier controller and sink, so a retried file starts clean.
        stopUpload(record);
        FileDisplayWdt* tile = record->tile;
        record->code = UploadPending;
        // The first callback draws progress on the tile; the second queues a send when the upload
        // ends.
        record->sink = new WorkReportSink(
            record, [tile](int percent) { tile->setProgress(percent); }, [this] { queueSend(); });
        tile->setUploadingState();
        record->controller = m_service->uploadFile(nullptr, record->path, QString(), record->sink);
    }
}

void WorkReport::queueSend()
{
    // The sink is still inside its own slot here, and sending may block on
    // prompts and the backend: send from the dialog's own turn.
    if (m_sendQueued)
        return;
    m_sendQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Closed meanwhile, or held until the close question is answered.
            if (!m_sendQueued || m_askingToClose)
                return;
            m_sendQueued = false;
            sendReport();
        },
        Qt::QueuedConnection);
}

void WorkReport::sendReport()
{
    // Each ended upload queues a send; every send but the one after the last upload stops here.
    if (anyRecord(UploadPending))
        return;
    updateAddFileFrame();
    m_okBtn->setEnabled(true);

    // Failed files become removable again, and the report waits for another press, which uploads
    // them again.
    bool failed = false;
    for (UploadRecord* record : qAsConst(m_records)) {
        if (record->code == UploadDone)
            continue;
        failed = true;
        record->tile->setRemovableState();
    }
    // The store call below may block; self tells whether the dialog still exists after it.
    QPointer<WorkReport> self(this);
    if (failed) {
        WarningMsgBox::prompt(QStringLiteral("有文件传输失败，请重新汇报！"), this, 2000);
        return;
    }

    pb_req_t_task_report report;
    const SimpleUserInfo* me = ContactBook::currentUserInfo();
    if (me)
        me->toPb(*report.mutable_f_sponsor());
    report.set_f_content(m_textEdit->toPlainText().toStdString());
    report.set_f_content_type(1);
    for (const UploadRecord* record : qAsConst(m_records))
        *report.add_f_attach_list() = uploadedAttachment(record->path, me);

    // The button is disabled while the store call runs and enabled again after it, so a Refused or
    // Unknown outcome can be retried.
    m_okBtn->setEnabled(false);
    // Sent again after an unanswered try, the backend is asked first whether
    // it stored the report then: it is never stored twice.
    const Creation stored = taskStorager().addTaskReport(m_task->taskId(), report);
    if (!self)
        return;
    m_okBtn->setEnabled(true);
    switch (stored) {
    case Creation::Made:
        accept();
        return;
    case Creation::Refused:
        qCDebug(lcTaskPage, "failed to fetch task report info");
        WarningMsgBox::prompt(QStringLiteral("网络异常，请检查网络后再试！"), this, 2000);
        return;
    case Creation::Unknown:
        qCDebug(lcTaskPage, "task report sent without an answer, not known whether stored");
        WarningMsgBox::prompt(QStringLiteral("网络异常，暂时无法确认汇报是否已提交，请稍后再试！"), this, 2000);
        return;
    }
}

void WorkReport::closeDialog()
{
    // With no pending upload there is nothing to lose, and the dialog closes without asking.
    if (!anyRecord(UploadPending)) {
        reject();
        return;
    }
    // The last upload may end while the user reads the question: the report
    // then waits for the answer instead of going out behind it.
    m_askingToClose = true;
    const bool close = askOkCancel(QStringLiteral("提示"), QStringLiteral("正在汇报工作，确定关闭吗？"), this);
    m_askingToClose = false;
    if (!close) {
        // A send that arrived during the question was held with m_sendQueued still set; clearing
        // it lets queueSend queue a fresh send, which now runs.
        if (m_sendQueued) {
            m_sendQueued = false;
            queueSend();
        }
        return;
    }
    // Cleared so that a send already queued finds nothing to do.
    m_sendQueued = false;
    for (UploadRecord* record : qAsConst(m_records)) {
        // Each upload is stopped before its tile is deleted, so no sink draws progress on a
        // deleted tile.
        stopUpload(record);
        m_tiles->removeWidget(record->tile);
        delete record->tile;
    }
    qDeleteAll(m_records);
    m_records.clear();
    reject();
}

void WorkReport::notify(bool& mayClose)
{
    // Asks whatever state the uploads are in; mayClose stays false unless the user confirms.
    mayClose = false;
    mayClose = askOkCancel(QStringLiteral("提示"), QStringLiteral("您正在汇报任务，确定要退出吗？"), this);
}
