#include "details/UploadActivity.h"

#include "details/UploadManager.h"
#include "details/UploadRun.h"

UploadActivity::UploadActivity()
    : m_control(std::make_shared<UploadControl>())
{
}

// From the sink's calls the thread cannot be waited for: it is the caller. It
// holds its own share of the control and touches nothing else of this object,
// so it is let go. Elsewhere the upload is waited for until it has reported
// its end; after a cancel, what remains of the thread is the abort at the
// store, which nobody waits for (nor for anything when there is no sink to
// report to).
UploadActivity::~UploadActivity()
{
    if (!m_thread.joinable())
        return;
    if (onUploadThread() || (m_control->cancelRequested && !m_hasSink)) {
        m_thread.detach();
        return;
    }
    m_control->waitUntilFinished();
    if (m_control->cancelRequested)
        m_thread.detach();
    else
        m_thread.join();
}

void UploadActivity::start(const UploadRequest& request, FileTransferSink* sink)
{
    UploadManager::instance().threadStarted();
    m_hasSink = sink != nullptr;
    m_thread = std::thread([control = m_control, request, sink] { run(request, *control, sink); });
}

void UploadActivity::pause()
{
    m_control->pauseRequested = true;
}

// The request in flight ends at once. Called from the sink's response(), the
// cancel takes effect after that part. Otherwise it returns once the sink (if
// any) has heard the end; an upload that had already ended paused or failed
// with its multipart upload open at the store is given up: its id is
// forgotten and it is aborted at the store on a thread of its own. (One that
// ends so later is given up by its own thread.)
void UploadActivity::cancel()
{
    m_control->cancelRequested = true;
    if (!m_thread.joinable() || onUploadThread())
        return;
    if (m_hasSink)
        m_control->waitUntilFinished();
    QByteArray key, uploadId;
    if (m_control->takeOpenUpload(key, uploadId))
        UploadManager::instance().abortLater(key, uploadId);
}

void UploadActivity::pauseAndStore(const QString& group)
{
    m_control->pauseRequested = true;
    m_control->keepUploadId(group);
}

void UploadActivity::run(const UploadRequest& request, UploadControl& control, FileTransferSink* sink)
{
    {
        UploadRun upload(request, control);
        const UploadEnd end = upload.run(sink);
        // A failed upload stays open at the store: kept under its resume
        // group, a later start with the group sends only what the store
        // lacks. Kept before the sink hears of the failure, which may start
        // it again at once.
        if (end.code == TransferFailed && !control.cancelRequested && !control.uploadId().isEmpty())
            control.keepUploadId(request.resumeGroup);
        if (sink)
            sink->finished(end.code, end.uploadId);
        // Paused or failed, the multipart upload stays open at the store (a
        // kept one too, whatever became of its file).
        const bool open = end.code == TransferPaused || end.code == TransferFailed;
        control.markFinished(open, upload.keyAtStore(), request.resumeGroup);
        QByteArray key, uploadId;
        // A cancel that came with or after that end gives the upload up.
        if (end.abortAtStore || (control.cancelRequested && control.takeOpenUpload(key, uploadId)))
            upload.abortAtStore();
    }
    UploadManager::instance().threadEnded();
}

bool UploadActivity::onUploadThread() const
{
    return m_thread.get_id() == std::this_thread::get_id();
}
