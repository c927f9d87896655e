/*
 * Lays out a task form's attachments as tiles in a flow layout, with the add tile kept last, and
 * keeps one UploadRecord per tile holding its path, state code, sink and upload controller. Files
 * the user picks start as UploadPending; stored attachments loaded from a task start as UploadDone
 * and keep their backend entry in m_stored. startUpload opens the cloud service on first use and
 * gives each pending record a new sink, which moves its tile's progress and calls the finished
 * callback, so the form can check noUploadRunning and hasInterruptedUpload after each upload ends.
 * setRemoteKeys then points the uploaded tiles at their remote keys.
 */
#include "Task/TaskAddFileDisplayWdt.h"

#include "Task/WorkReportSink.h"

#include "FileDisplayWdt.h"
#include "FileShell.h"
#include "FlowLayout.h"
#include "ICloudDocService.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "WarningMsgBox.h"

#include "pb_hxr_req.pb.h"

#include "PrivateFolder.h"
#include "SafeLocalName.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The folder files were last chosen from, for the whole process.
QString& lastFolder()
{
    // A function-local static, so one value is shared by every instance and created on the first
    // call.
    static QString folder;
    return folder;
}

} // namespace

TaskAddFileDisplayWdt::TaskAddFileDisplayWdt(QWidget* parent)
    : QFrame(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* captionRow = new QHBoxLayout;
    m_caption = new VQLabel(this);
    m_caption->setText(QStringLiteral("上传文件"));
    captionRow->addWidget(m_caption);
    captionRow->addStretch();
    column->addLayout(captionRow);
    m_tiles = new FlowLayout(0, 10, 20);
    column->addLayout(m_tiles);

    m_addTile = new QFrame(this);
    auto* addColumn = new QVBoxLayout(m_addTile);
    addColumn->setContentsMargins(0, 5, 0, 10);
    addColumn->setSpacing(5);
    auto* addButton = new VQButton(QStringLiteral("TaskAddFileDisplayWdt_addFileBtn"), m_addTile);
    connect(addButton, &QAbstractButton::clicked, this, &TaskAddFileDisplayWdt::onAddFile);
    addColumn->addWidget(addButton);
    auto* addLabel = new VQLabel(QStringLiteral("TaskAddFileDisplayWdt_addFileLabel"), m_addTile);
    addLabel->setAlignment(Qt::AlignCenter);
    addLabel->setText(QStringLiteral("添加文件"));
    addColumn->addWidget(addLabel);
    // The add tile is the first tile, and the only one until files come; later additions move it
    // back to the end.
    m_tiles->addWidget(m_addTile);
}

TaskAddFileDisplayWdt::~TaskAddFileDisplayWdt()
{
    // The upload threads report into the sinks: stop them first.
    for (UploadRecord* record : qAsConst(m_records)) {
        if (record->controller) {
            record->controller->cancel();
            record->controller->release();
            record->controller = nullptr;
        }
    }
    // This is a second pass: every controller was cancelled and released above before the first
    // sink is deleted here.
    for (UploadRecord* record : qAsConst(m_records)) {
        delete record->sink;
        delete record;
    }
    // The service exists only if startUpload ran.
    if (m_service)
        m_service->release();
}

void TaskAddFileDisplayWdt::setUploadFinishedCallback(std::function<void()> callback)
{
    m_uploadFinished = std::move(callback);
}

QWidget* TaskAddFileDisplayWdt::promptParent()
{
    // Prompts go over the grandparent, the widget that holds the form; without one, they go over
    // the top-level window.
    QWidget* form = parentWidget();
    QWidget* above = form ? form->parentWidget() : nullptr;
    return above ? above : window();
}

void TaskAddFileDisplayWdt::addRecord(FileDisplayWdt* tile, const QString& path, int code)
{
    connect(tile, &FileDisplayWdt::removeWdt, this, &TaskAddFileDisplayWdt::onRemoveWdt);
    m_tiles->addWidget(tile);
    // The record is owned through m_records and freed by onRemoveWdt or the destructor.
    auto* record = new UploadRecord;
    record->path = path;
    record->code = code;
    record->tile = tile;
    m_records.append(record);
}

void TaskAddFileDisplayWdt::onAddFile()
{
    const QStringList files = FileShell::instance().chooseFilesToOpen(this, QStringLiteral("添加文件"),
                                                                      FileShell::startFolder(lastFolder()),
                                                                      FileShell::allFilesFilter());
    // The file dialog was cancelled, so nothing changes.
    if (files.isEmpty())
        return;
    // The whole selection is refused when it would go past kMaxFiles: with 3 files shown, picking
    // 2 gives 5 > 4, and none of them is added.
    if (m_records.size() + files.size() > kMaxFiles) {
        WarningMsgBox::prompt(QStringLiteral("你只能添加4个附件"), promptParent(), 2000);
        return;
    }
    lastFolder() = files.first();

    // Taken out here and added back after the loop, so the new tiles come before it.
    m_tiles->removeWidget(m_addTile);
    for (const QString& file : files) {
        const QString refusal = attachmentRefusal(file);
        if (!refusal.isEmpty()) {
            WarningMsgBox::prompt(refusal, promptParent(), 2000);
            // Stops at the first refused file; files added before it stay.
            break;
        }
        // Pending from the start, so noUploadRunning stays false until this file's code changes.
        addRecord(new FileDisplayWdt(file, this), file, UploadPending);
    }
    m_tiles->addWidget(m_addTile);
    updateAddTile();
}

void TaskAddFileDisplayWdt::onRemoveWdt(FileDisplayWdt* tile)
{
    for (int i = 0; i < m_records.size(); ++i) {
        UploadRecord* record = m_records.at(i);
        if (record->tile != tile)
            continue;
        // Removed from both the list and m_stored before deletion, so no key to a freed record
        // stays behind.
        m_records.removeAt(i);
        m_stored.remove(record);
        delete record->sink;
        delete record;
        break;
    }
    // Runs even when no record matched the tile.
    m_tiles->removeWidget(tile);
    // Deleted only on return to the event loop, because the tile's own removeWdt signal is still
    // being emitted here.
    tile->deleteLater();
    tile->hide();
    updateAddTile();
}

void TaskAddFileDisplayWdt::loadAttachments(const std::vector<pb_req_t_base_file>& attachments)
{
    // Read-only first, so the add tile is hidden.
    setReadOnly(true);
    if (attachments.empty()) {
        hide();
        return;
    }
    m_caption->setText(QStringLiteral("附件列表"));
    for (const pb_req_t_base_file& file : attachments) {
        // The url field is the remote key; the tile's local file sits in the private temp folder
        // under a name built from the name and the key.
        const QString key = QString::fromStdString(file.f_baseinfo().f_attach_url());
        const QString name = QString::fromStdString(file.f_baseinfo().f_attach_name());
        auto* tile = new FileDisplayWdt(key, tempFolderPath() + safeLocalName(name, key), this);
        tile->setRecordedSize(file.f_baseinfo().f_attach_size());
        tile->setUploadingState();
        // Recorded as UploadDone with the name as its path, so startUpload skips it and commit
        // uses the m_stored copy instead of the path.
        addRecord(tile, name, UploadDone);
        m_stored.insert(m_records.last(), std::make_shared<pb_req_t_base_file>(file));
    }
}

void TaskAddFileDisplayWdt::setReadOnly(bool readOnly)
{
    if (readOnly) {
        m_addTile->hide();
        for (UploadRecord* record : qAsConst(m_records))
            record->tile->setUploadingState();
        return;
    }
    // Moved to the end again so it follows every tile, then shown or hidden by the file count.
    m_tiles->removeWidget(m_addTile);
    m_tiles->addWidget(m_addTile);
    updateAddTile();
    for (UploadRecord* record : qAsConst(m_records))
        record->tile->setUploadedState();
}

void TaskAddFileDisplayWdt::startUpload()
{
    // Created once, on the first upload, and released in the destructor.
    if (!m_service)
        m_service = createCloudFileService(QString(), QString());
    bool started = false;
    for (UploadRecord* record : qAsConst(m_records)) {
        // Every tile, uploaded or not, is switched to its uploading state.
        record->tile->setUploadingState();
        if (record->code == UploadDone)
            continue;
        FileDisplayWdt* tile = record->tile;
        // A retry replaces the sink left by an earlier attempt.
        delete record->sink;
        // The lambda holds the tile pointer; the sink also gets the record and the form's finished
        // callback.
        record->sink = new WorkReportSink(record, [tile](int percent) { tile->setProgress(percent); }, m_uploadFinished);
        record->code = UploadPending;
        record->controller = m_service->uploadFile(nullptr, record->path, QString(), record->sink);
        started = true;
    }
    // When there is nothing to send (no files, or all of them UploadDone), the callback runs now,
    // so commit still goes on.
    if (!started && m_uploadFinished)
        m_uploadFinished();
}

void TaskAddFileDisplayWdt::setRemoteKeys(const std::vector<pb_req_t_base_file>& files)
{
    // Example: with records done, cancelled, done and files a, b, the first tile gets a and the
    // third gets b; records past the end of files are left as they are.
    std::size_t next = 0;
    for (UploadRecord* record : qAsConst(m_records)) {
        if (record->code != UploadDone || next >= files.size())
            continue;
        record->tile->setFilePath(QString::fromStdString(files[next++].f_baseinfo().f_attach_url()));
    }
}

const pb_req_t_base_file* TaskAddFileDisplayWdt::storedEntry(const UploadRecord* record) const
{
    // value() gives an empty shared_ptr for a record that was never inserted, so get() returns
    // null.
    return m_stored.value(record).get();
}

bool TaskAddFileDisplayWdt::noUploadRunning() const
{
    // A file added by onAddFile is UploadPending from the start, so this is false even before
    // startUpload while such a file is listed.
    for (const UploadRecord* record : m_records) {
        if (record->code == UploadPending)
            return false;
    }
    return true;
}

bool TaskAddFileDisplayWdt::hasInterruptedUpload() const
{
    for (const UploadRecord* record : m_records) {
        // Only the paused and cancelled codes count.
        if (record->code == UploadPaused || record->code == UploadCancelled)
            return true;
    }
    return false;
}

bool TaskAddFileDisplayWdt::isTransferring() const
{
    for (const UploadRecord* record : m_records) {
        // Asks each tile rather than checking the record codes.
        if (record->tile->isTransferring())
            return true;
    }
    return false;
}

void TaskAddFileDisplayWdt::pauseUploads()
{
    for (UploadRecord* record : qAsConst(m_records)) {
        // Records without a controller (stored ones, or ones never started) are passed over.
        if (record->controller)
            record->controller->pause();
    }
}

void TaskAddFileDisplayWdt::updateAddTile()
{
    // Shown while another file fits; one that stays shown keeps the focus.
    m_addTile->setVisible(m_records.size() < kMaxFiles);
}

QString TaskAddFileDisplayWdt::tempFolderPath()
{
    // Ends with a slash so a file name can be appended directly, as loadAttachments does.
    return PrivateFolder::userTemp() + QStringLiteral("/");
}
