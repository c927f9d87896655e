#pragma once

#include "FileTransfer.h"

#include <QPointer>

class WaitForUpdateState;

// Sits between a download and the state that started it: the download keeps
// reporting to the relay even after the state is gone, and the relay deletes
// itself once the download has ended.
class DownloadRelay final : public FileTransferSink
{
public:
    explicit DownloadRelay(WaitForUpdateState* state);

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

    // The state goes: stop the download, keeping what arrived for a resume.
    void pauseForLater();

    FileTransferController* controller = nullptr;

private:
    ~DownloadRelay() = default;

    QPointer<WaitForUpdateState> m_state;
};
