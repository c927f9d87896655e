#pragma once

#include "CloseObserver.h"
#include "Task/AttachmentEntry.h"
#include "Task/UploadRecord.h"
#include "VQDialog.h"

#include <QList>

class FileDisplayWdt;
class FlowLayout;
class ICloudDocService;
class IDVNPrjTask;
class QFrame;
class QPlainTextEdit;
class VQButton;

// Writes a work report on a task: a text and up to four files. "汇报" uploads
// the files that are not stored yet and, once every upload has ended, sends
// the report; the dialog is accepted when the backend has stored it.
class WorkReport : public VQDialog, public CloseObserver
{
    Q_OBJECT
public:
    static constexpr int kMaxFiles = 4;
    static constexpr int kMaxText = 200;
    static constexpr qint64 kMaxFileSize = kMaxAttachmentSize;

    WorkReport(IDVNPrjTask* task, QWidget* parent);
    // Cancels running uploads and waits for them before the sinks go.
    ~WorkReport() override;

    void notify(bool& mayClose) override;

    const QList<UploadRecord*>& records() const { return m_records; }
    QPlainTextEdit* textEdit() const { return m_textEdit; }
    QFrame* addFileFrame() const { return m_addFileFrame; }
    VQButton* reportButton() const { return m_okBtn; }

public slots:
    void onAddFile();
    void onUploadFile();
    void slotTextChanged();
    void onRemoveWdt(FileDisplayWdt* fileDisplayWdt);
    void closeDialog();

private:
    // Runs once after the uploads that ended in one turn of the event loop.
    void queueSend();
    void sendReport();
    void updateAddFileFrame();
    bool anyRecord(int code) const;
    // Stops the record's upload, if one runs, and frees its sink.
    static void stopUpload(UploadRecord* record);

    QPlainTextEdit* m_textEdit;
    QFrame* m_addFileFrame;
    VQButton* m_addFileButton;
    FlowLayout* m_tiles;
    IDVNPrjTask* m_task;
    QList<UploadRecord*> m_records;
    ICloudDocService* m_service = nullptr;
    bool m_sendQueued = false;
    bool m_askingToClose = false;
};
