/*
 * Forwards progress and the end of a download to its state while that state lives; the QPointer
 * turns null once the state is deleted, and pauseForLater clears it earlier.
 */
#include "details/DownloadRelay.h"

#include "WaitForUpdateState.h"

DownloadRelay::DownloadRelay(WaitForUpdateState* state)
    : m_state(state)
{
}

void DownloadRelay::response(qint64 done, qint64 total)
{
    if (m_state)
        m_state->response(done, total);
}

void DownloadRelay::finished(int code, const QString& uploadId)
{
    controller = nullptr; // the download deletes itself after this
    if (m_state)
        m_state->finished(code, uploadId);
    // Deleted after it has forwarded the end, so nothing may touch the relay once finished
    // returns.
    delete this;
}

void DownloadRelay::pauseForLater()
{
    m_state = nullptr;
    if (controller)
        controller->pause();
}
