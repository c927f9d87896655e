#include "details/UploadActivity.h"

#include "details/UploadManager.h"
#include "details/UploadRun.h"

UploadActivity::UploadActivity() = default;

UploadActivity::~UploadActivity()
{
    waitForThread();
}

void UploadActivity::start(const UploadRequest& request, FileTransferSink* sink)
{
    UploadManager::instance().threadStarted();
    m_thread = std::thread([this, request, sink] { run(request, sink); });
}

void UploadActivity::pause()
{
    m_control.pauseRequested = true;
}

void UploadActivity::cancel()
{
    m_control.cancelRequested = true;
    waitForThread();
}

void UploadActivity::pauseAndStore(const QString& group)
{
    m_control.pauseRequested = true;
    m_control.keepUploadId(group);
}

// The sink's finished() is the last thing the thread does with this object:
// the caller may release the upload from there.
void UploadActivity::run(const UploadRequest& request, FileTransferSink* sink)
{
    UploadRun upload(request, m_control);
    const UploadEnd end = upload.run(sink);
    if (sink)
        sink->finished(end.code, end.uploadId);
    if (end.abortAtStore)
        upload.abortAtStore();
    UploadManager::instance().threadEnded();
}

bool UploadActivity::onUploadThread() const
{
    return m_thread.get_id() == std::this_thread::get_id();
}

// From the sink's finished() the thread cannot be waited for: it is the caller.
// It touches nothing of this object any more, so it is let go.
void UploadActivity::waitForThread()
{
    if (!m_thread.joinable())
        return;
    if (onUploadThread())
        m_thread.detach();
    else
        m_thread.join();
}
