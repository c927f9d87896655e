#pragma once

#include "CloudDocViewGlobal.h"

#include <QFrame>
#include <QString>

class FileTransferController;
class VQButton;

// The button cell of a transfer row: the buttons the state allows, each
// turned into a signal that carries the transfer's id (and its controller,
// which the frame holds but does not own).
class CLOUDDOCVIEW_TEST_EXPORT TransferOperatorFrame : public QFrame
{
    Q_OBJECT
public:
    TransferOperatorFrame(const QString& id, FileTransferController* controller, QWidget* parent);

    // Shows the buttons of the state; an unknown state leaves them. A failed
    // transfer offers "开始" only when it can start again.
    void setTransStatus(int state, bool canStartAgain = false);

    FileTransferController* controller() const { return m_controller; }
    void setController(FileTransferController* controller) { m_controller = controller; }

signals:
    void startFileTransfer(QString id, FileTransferController* fileTransferController);
    void pauseFileTransfer(QString id, FileTransferController* fileTransferController);
    void giveupFileTransfer(QString id, FileTransferController* fileTransferController);
    void openFile(QString id);
    void deleteFile(QString id);

private slots:
    void start();
    void pause();
    void giveup();
    void onOpenFile();
    void onDeleteFile();

private:
    VQButton* m_start;
    VQButton* m_pause;
    VQButton* m_giveup;
    FileTransferController* m_controller;
    QString m_id;
    VQButton* m_openFile;
    VQButton* m_deleteFile;
};
