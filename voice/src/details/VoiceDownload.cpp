#include "details/VoiceDownload.h"

#include "ICloudDocService.h"

VoiceDownload::VoiceDownload(Finished finished)
    : m_finished(std::move(finished))
{
}

void VoiceDownload::start(ICloudDocService& service, const QString& url, const QString& path)
{
    m_transfer = service.complexDownloadFile(url, path, this);
}

void VoiceDownload::cancel()
{
    if (FileTransferController* transfer = m_transfer)
        transfer->cancel();
}

void VoiceDownload::response(qint64, qint64)
{
}

void VoiceDownload::finished(int code, const QString&)
{
    // The service frees the transfer itself after this call.
    m_transfer = nullptr;
    m_finished(this, code);
    delete this;
}
