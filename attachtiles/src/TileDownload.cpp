/*
 * Owns one download at a time: a service object, a relay passing reports to the follower, and the
 * controller that can cancel it. start() cancels any previous one; ended() or cancel() clear all
 * three.
 */
#include "TileDownload.h"

#include "details/TransferRelay.h"

#include "ICloudDocService.h"

TileDownload::~TileDownload()
{
    cancel();
}

void TileDownload::start(FileTransferSink* follower, const Begin& begin)
{
    cancel();
    m_service = createCloudFileService(QString(), QString());
    m_relay = new TransferRelay(follower);
    TransferRelay* relay = m_relay;
    FileTransferController* controller = begin(*m_service, relay);
    // A download that ended inside begin() has been forgotten already.
    if (m_relay == relay)
        m_controller = controller;
}

void TileDownload::ended()
{
    m_relay = nullptr; // it has freed itself
    m_controller = nullptr;
    releaseService();
}

void TileDownload::cancel()
{
    if (m_relay) {
        // Copied and cleared first, so this object no longer refers to the relay, which frees
        // itself when its finished() comes.
        TransferRelay* relay = m_relay;
        FileTransferController* controller = m_controller;
        m_relay = nullptr;
        m_controller = nullptr;
        relay->detach();
        if (controller)
            controller->cancel();
    }
    releaseService();
}

void TileDownload::releaseService()
{
    if (m_service) {
        m_service->release();
        m_service = nullptr;
    }
}
