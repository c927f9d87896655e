/*
 * Lets the user pick a PNG or JPG picture, previews it, and on Complete uploads it as the avatar
 * through a cloud file service. The choice is wrapped in an upload policy that names the file to
 * send. Upload reports come back from the upload's thread through UploadSink as signals and reach
 * finished_l queued; finished_l releases the service and controller and, on success, stores a new
 * avatar id and accepts the hosting dialog. While an upload runs, m_service is set and further
 * presses of Complete are ignored. Closing the host's title bar pauses a running upload instead of
 * rejecting the dialog.
 */
#include "SelectAvatar.h"

#include "BraskSettings.h"
#include "DlgTitleBar.h"
#include "FileShell.h"
#include "ICloudDocService.h"
#include "PersonInfo/JpgUploadPolicy.h"
#include "details/HomePageLog.h"
#include "PersonInfo/PngUploadPolicy.h"
#include "PictureFunctions.h"
#include "PictureLabel.h"
#include "Session/UserSession.h"
#include "VQButton.h"
#include "VQDialogBase.h"
#include "WarningMsgBox.h"

#include <QFileInfo>
#include <QUuid>

#include <atomic>

namespace {

// The picture chosen last, for the whole process: the next choice starts there.
QString& lastPicture()
{
    // Function-local static: built on first use and shared by every panel in the process.
    static QString picture;
    return picture;
}

} // namespace

// Passes the upload's reports from its thread to the panel as signals, which
// reach the panel's slots queued.
class SelectAvatar::UploadSink final : public FileTransferSink
{
public:
    // The pointer is atomic because reports arrive on the upload's thread while detach runs on the
    // panel's thread.
    explicit UploadSink(SelectAvatar* panel)
        : m_panel(panel)
    {
    }

    // No report reaches the panel after this.
    void detach() { m_panel = nullptr; }

    void response(qint64 done, qint64 total) override
    {
        // The pointer is loaded once into a local, so a detach between the check and the emit
        // cannot leave a null to dereference.
        if (SelectAvatar* panel = m_panel)
            emit panel->response(done, total);
    }

    void finished(int code, const QString& uploadId) override
    {
        if (SelectAvatar* panel = m_panel)
            emit panel->finished(code, uploadId);
    }

private:
    std::atomic<SelectAvatar*> m_panel;
};

// The sink is created with the panel and lives exactly as long as it. The raw pointer handed to
// uploadAvatar therefore stays valid until the destructor.
SelectAvatar::SelectAvatar(QWidget* parent)
    : QFrame(parent)
    , m_avatar(new PictureLabel(QStringLiteral("labelAvatar"), this))
    , m_select(new VQButton(QStringLiteral("pushButtonSelectPic"), this))
    , m_complete(new VQButton(QStringLiteral("pushButtonCompelete"), this))
    , m_sink(std::make_unique<UploadSink>(this))
{
    // An object name the parent already set is kept.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("SelectAvatar"));
    setFixedSize(449, 467);
    setWindowTitle(tr("SelectAvatar"));
    m_avatar->setGeometry(121, 48, 207, 207);
    m_avatar->setFixedSize(207, 207);
    m_select->setGeometry(38, 305, 373, 55);
    m_select->setFixedSize(373, 55);
    m_select->setText(tr("选择图片"));
    m_complete->setGeometry(38, 375, 373, 55);
    m_complete->setFixedSize(373, 55);
    m_complete->setText(tr("完成"));
    m_select->resetDefaultObjectName();
    m_select->applyColorType(VQButton::DialogBlue);
    m_complete->resetDefaultObjectName();
    m_complete->applyColorType(VQButton::DialogWhite);

    // Only when hosted in a VQDialogBase: the title bar's close goes to abort instead of reject,
    // so a running upload is paused rather than the dialog closing over it.
    if (auto* dialog = qobject_cast<VQDialogBase*>(parent)) {
        disconnect(dialog->titlebar(), &DlgTitleBar::closeSignal, dialog, &QDialog::reject);
        connect(dialog->titlebar(), &DlgTitleBar::closeSignal, this, &SelectAvatar::abort);
        // The copy of a picture goes when the dialog closes (one being sent
        // goes when its upload ends).
        connect(dialog, &QDialog::finished, this, [this] { m_policy.reset(); });
    }
    // A cancelled upload ends in userAbort, which accepts the host dialog.
    connect(this, &SelectAvatar::userAbort, this, &SelectAvatar::abortModifyAvatar);
    connect(m_select, &QPushButton::clicked, this, &SelectAvatar::onSelectPic);
    connect(m_complete, &QPushButton::clicked, this, &SelectAvatar::onCompelete);
    // Both report signals are emitted on the upload's thread. Because this panel lives on another
    // thread, AutoConnection queues them, and the slots run on the panel's thread.
    connect(this, &SelectAvatar::response, this, &SelectAvatar::response_l);
    connect(this, &SelectAvatar::finished, this, &SelectAvatar::finished_l);
}

SelectAvatar::~SelectAvatar()
{
    // The upload thread must be gone before the sink and the policy's copy.
    m_sink->detach();
    // The controller is cancelled before it is released, and it goes before the service that
    // created it.
    if (m_controller) {
        m_controller->cancel();
        m_controller->release();
        m_controller = nullptr;
    }
    if (m_service) {
        m_service->release();
        m_service = nullptr;
    }
}

void SelectAvatar::setAvatarPath(const QString& path)
{
    // Only records the path and shows the picture; no policy is made, so pressing Complete without
    // a new choice reports the avatar as unchanged.
    m_avatarPath = path;
    setAvatarPixmap(m_avatar, path);
}

void SelectAvatar::onSelectPic()
{
    // Opens in the folder of the last picture chosen in this process; png is the first filter.
    const QString file = FileShell::instance().chooseFileToOpen(
        this, QStringLiteral("选择文件"), FileShell::startFolder(lastPicture()), tr("png(*.png);;jpg(*.jpg)"));
    // Cancelling the file dialog keeps the previous choice and preview.
    if (file.isEmpty())
        return;
    lastPicture() = file;
    std::shared_ptr<UploadPicturePolicy> policy;
    // The avatar's key ends in everything after the file name's first dot and
    // readers look for ".png": only such a file goes up from its own place.
    if (QFileInfo(file).completeSuffix() == QLatin1String("png"))
        policy = std::make_shared<PngUploadPolicy>();
    else
        policy = std::make_shared<JpgUploadPolicy>();
    // For example, "me.png" has the complete suffix "png" and goes up from its own place, while
    // "me.v2.png" gives "v2.png" and goes through the JPG policy, like a .jpg file.
    policy->path = file;
    // The previous choice is dropped; an upload already running keeps its own reference in
    // m_uploading.
    m_policy = std::move(policy);
    setFilePixmap(m_avatar, file);
}

void SelectAvatar::onCompelete()
{
    // Nothing has been chosen since the panel opened, or the dialog's finished signal has already
    // cleared the choice.
    if (!m_policy) {
        WarningMsgBox::promptInfo(QStringLiteral("头像未更改"), parentWidget(), 2000);
        return;
    }
    // An upload is already running.
    if (m_service)
        return;
    // An empty path means the policy has nothing to send, so no service is created.
    const QString upload = m_policy->uploadPath();
    if (upload.isEmpty()) {
        WarningMsgBox::prompt(QStringLiteral("上传失败"), parentWidget(), 2000);
        return;
    }
    // The policy being sent is kept apart from m_policy, so a new choice or the dialog closing
    // cannot drop it mid-upload; finished_l takes it back.
    m_uploading = m_policy;
    // Re-enabled by endUpload whatever the outcome.
    m_complete->setEnabled(false);
    const QString userId = UserSession::instance().userId();
    // A fresh service for each upload, released together with its controller in endUpload or in
    // the destructor.
    m_service = createCloudFileService(userId, QString());
    m_controller = m_service->uploadAvatar(userId, upload, m_sink.get());
}

// Progress reports arrive but are not shown.
void SelectAvatar::response_l(qlonglong, qlonglong)
{
}

void SelectAvatar::finished_l(int error, const QString&)
{
    // The policy is moved out first, so a second finished report finds nothing and stops at the
    // check below.
    const std::shared_ptr<UploadPicturePolicy> sent = std::move(m_uploading);
    // Complete is re-enabled and the controller and service are released before the result is
    // looked at.
    endUpload();
    if (!sent)
        return; // no upload of ours (the report of one already ended)
    switch (error) {
    case TransferSucceeded:
        // Every successful upload stores a newly generated id in the settings.
        BraskSettings().saveAvatarUuid(QUuid::createUuid().toString());
        // cleanUp runs only after success; on failure the policy's file stays in place for a
        // retry.
        sent->cleanUp();
        // From now on the panel's path is the file the user chose, not the file that was sent.
        m_avatarPath = sent->path;
        // The dialog is accepted before finish is emitted.
        acceptDialog();
        emit finish();
        break;
    case TransferFailed:
        // The choice is kept, so Complete can be pressed again to retry.
        WarningMsgBox::prompt(QStringLiteral("上传失败"), parentWidget(), 2000);
        break;
    case TransferCancelled:
        emit userAbort();
        break;
    // Any other code changes nothing beyond what endUpload already released.
    default:
        break;
    }
}

void SelectAvatar::endUpload()
{
    m_complete->setEnabled(true);
    if (m_controller) {
        m_controller->release();
        m_controller = nullptr;
    }
    if (m_service) {
        m_service->release();
        m_service = nullptr;
    }
}

// With an upload running, a close only pauses it and the dialog stays open; with none running, the
// dialog is accepted.
void SelectAvatar::abort()
{
    if (m_controller) {
        qCDebug(lcHomePage) << "avatar upload paused by closing its dialog";
        m_controller->pause();
        return;
    }
    acceptDialog();
}

void SelectAvatar::abortModifyAvatar()
{
    acceptDialog();
}

void SelectAvatar::acceptDialog()
{
    // Does nothing unless the direct parent is a QDialog.
    if (auto* dialog = qobject_cast<QDialog*>(parentWidget()))
        dialog->accept();
}
