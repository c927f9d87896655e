#pragma once

#include <QFrame>
#include <QString>

#include <memory>

class FileTransferController;
class ICloudDocService;
class PictureLabel;
class UploadPicturePolicy;
class VQButton;

// The panel in which the signed-in user picks a new avatar picture and
// uploads it. It lives as the lower half of a dialog of the family (its
// parent), whose close button it takes over: a close during an upload pauses
// the upload and keeps the dialog open. After a successful upload the
// settings get a new avatar stamp, the dialog is accepted and finish() is
// emitted. The title bar shows it in its "选择头像" dialog, made through the
// shell's page registry.
class SelectAvatar : public QFrame
{
    Q_OBJECT
public:
    // parent: the dialog that holds the panel.
    explicit SelectAvatar(QWidget* parent);
    // A running upload is cancelled (and its thread waited for) first.
    ~SelectAvatar() override;

    void setAvatarPath(const QString& path);
    QString avatarPath() const { return m_avatarPath; }

signals:
    void finish();
    // The upload's reports, emitted from its thread and received queued.
    void response(qlonglong currentBytes, qlonglong totalBytes);
    void finished(int error, const QString& uploadId);
    void userAbort();

public slots:
    void onSelectPic();
    void onCompelete();
    void response_l(qlonglong currentBytes, qlonglong totalBytes);
    void finished_l(int error, const QString& uploadId);
    void abort();
    void abortModifyAvatar();

private:
    class UploadSink;

    void acceptDialog();
    void endUpload();

    PictureLabel* m_avatar;
    VQButton* m_select;
    VQButton* m_complete;
    ICloudDocService* m_service = nullptr;
    FileTransferController* m_controller = nullptr;
    QString m_avatarPath;
    // The picture chosen since the panel opened, and the one being sent (the
    // user may choose another meanwhile).
    std::shared_ptr<UploadPicturePolicy> m_policy;
    std::shared_ptr<UploadPicturePolicy> m_uploading;
    std::unique_ptr<UploadSink> m_sink;
};
