#pragma once

#include "FileTransfer.h"

#include <QString>

#include <functional>

class ICloudDocService;

// One download of a voice message, at most as long as the longest message
// the player takes (DownloadBounds::kVoice). Each download reports to its own sink, so
// that a late report of one the controller no longer follows (cancelled, or
// failed to start) is told apart from the current one. Deletes itself once
// the download has ended.
class VoiceDownload final : public FileTransferSink
{
public:
    using Finished = std::function<void(VoiceDownload* download, int code)>;

    explicit VoiceDownload(Finished finished);

    VoiceDownload(const VoiceDownload&) = delete;
    VoiceDownload& operator=(const VoiceDownload&) = delete;

    void start(ICloudDocService& service, const QString& url, const QString& path);
    // The download ends with a report (at once, or a little later); this
    // object may be gone when the call returns.
    void cancel();

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

private:
    ~VoiceDownload() = default;

    Finished m_finished;
    FileTransferController* m_transfer = nullptr;
};
