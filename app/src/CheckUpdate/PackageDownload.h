#pragma once

#include "FileTransfer.h"

#include <QString>

#include <memory>

class DVNHttp;

// The sink of one download of the installer package. It keeps itself alive
// until the download has ended, so the policy that started it may be replaced
// meanwhile; the download runs on without its HTTP client object.
class PackageDownload : public FileTransferSink
{
public:
    // Starts the resumable download of url into path through http, as a
    // package (web addresses only, at most limit bytes).
    static std::shared_ptr<PackageDownload> start(DVNHttp& http, const QString& url, const QString& path,
                                                  qint64 limit);

    bool isRunning() const { return static_cast<bool>(m_self); }

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

private:
    PackageDownload() = default;

    std::shared_ptr<PackageDownload> m_self; // while the download runs
};
