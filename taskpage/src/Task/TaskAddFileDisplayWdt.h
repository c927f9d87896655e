#pragma once

#include "Task/AttachmentEntry.h"
#include "Task/UploadRecord.h"

#include <QFrame>
#include <QHash>
#include <QList>

#include <memory>

#include <functional>
#include <vector>

class FileDisplayWdt;
class FlowLayout;
class ICloudDocService;
class VQLabel;
class pb_req_t_base_file;

// The attachments of a task form: up to four files as tiles, uploaded on
// request; the form hears once every upload has ended.
class TaskAddFileDisplayWdt : public QFrame
{
    Q_OBJECT
public:
    static const int kMaxFiles = 4;
    static const qint64 kMaxFileSize = kMaxAttachmentSize;

    explicit TaskAddFileDisplayWdt(QWidget* parent);
    // Cancels running uploads and waits for them before the sinks go.
    ~TaskAddFileDisplayWdt() override;

    void setUploadFinishedCallback(std::function<void()> callback);
    const QList<UploadRecord*>& items() const { return m_records; }
    // Shows a task's stored attachments, read-only; none hides the area.
    void loadAttachments(const std::vector<pb_req_t_base_file>& attachments);
    void setReadOnly(bool readOnly);
    // Uploads every file not uploaded yet; with none the callback runs at once.
    void startUpload();
    // Points the uploaded tiles, in record order, at their stored objects.
    void setRemoteKeys(const std::vector<pb_req_t_base_file>& files);
    bool noUploadRunning() const;
    bool hasInterruptedUpload() const;
    bool isTransferring() const;
    void pauseUploads();
    void updateAddTile();
    // The user's private temporary folder, where stored attachments are
    // fetched to when opened.
    static QString tempFolderPath();

    // The stored entry a record was loaded from; null for a file added here.
    const pb_req_t_base_file* storedEntry(const UploadRecord* record) const;

    QFrame* addTile() const { return m_addTile; }
    VQLabel* caption() const { return m_caption; }

public slots:
    void onAddFile();
    void onRemoveWdt(FileDisplayWdt* fileDisplayWdt);

private:
    QWidget* promptParent();
    void addRecord(FileDisplayWdt* tile, const QString& path, int code);

    FlowLayout* m_tiles;
    QList<UploadRecord*> m_records;
    QFrame* m_addTile;
    ICloudDocService* m_service = nullptr;
    std::function<void()> m_uploadFinished;
    VQLabel* m_caption;
    QHash<const UploadRecord*, std::shared_ptr<pb_req_t_base_file>> m_stored;
};
