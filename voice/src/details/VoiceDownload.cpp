#include "details/VoiceDownload.h"

#include "details/AmrDecode.h"
#include "details/AmrFormat.h"

#include "DownloadBounds.h"
#include "ICloudDocService.h"

// A message the player takes downloads whole; a longer one is never written.
static_assert(DownloadBounds::kVoice == AmrFormat::MagicSize + qint64(AmrDecode::MaxFrames) * AmrFormat::MaxFrameSize,
              "the download bound of a voice message is the longest one the player takes");

VoiceDownload::VoiceDownload(Finished finished)
    : m_finished(std::move(finished))
{
}

void VoiceDownload::start(ICloudDocService& service, const QString& url, const QString& path)
{
    m_transfer = service.complexDownloadFile(url, path, this, DownloadBounds::kVoice);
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
