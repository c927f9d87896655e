#pragma once

#include "details/UploadControl.h"
#include "details/UploadRequest.h"

#include "FileTransfer.h"

#include <QObject>

#include <memory>
#include <thread>

// One upload on a thread of its own, steered through its controller. Created
// inside a BaseImpl whose release() deletes it; the destructor waits until the
// upload has reported its end (every request of it is bounded in time, and a
// cancel ends the one in flight). The thread shares only the control with it,
// so a controller released from the sink's own calls, or after a cancel, lets
// the thread end by itself.
class UploadActivity : public QObject, public FileTransferController
{
public:
    UploadActivity();
    ~UploadActivity() override;

    UploadActivity(const UploadActivity&) = delete;
    UploadActivity& operator=(const UploadActivity&) = delete;

    void start(const UploadRequest& request, FileTransferSink* sink);

    void pause() override;
    void cancel() override;
    void pauseAndStore(const QString& group) override;

private:
    static void run(const UploadRequest& request, UploadControl& control, FileTransferSink* sink);
    bool onUploadThread() const;

    const std::shared_ptr<UploadControl> m_control;
    std::thread m_thread;
    bool m_hasSink = false;
};
