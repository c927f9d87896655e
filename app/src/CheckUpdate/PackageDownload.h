#pragma once

#include "FileTransfer.h"

#include <QByteArray>
#include <QObject>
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
    // package (web addresses only, at most limit bytes). A package that
    // arrives without the SHA-256 digest (32 bytes) is not the package: it
    // is removed, and the download counts as failed. The digest is checked
    // off the calling thread (a large package takes seconds to read); the
    // download runs until its verdict.
    static std::shared_ptr<PackageDownload> start(DVNHttp& http, const QString& url, const QString& path,
                                                  qint64 limit, const QByteArray& digest);

    bool isRunning() const { return static_cast<bool>(m_self); }

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

private:
    PackageDownload(const QString& path, const QByteArray& digest);
    // The download has ended with code, its package checked (matches).
    void settle(int code, bool matches);

    const QString m_path;
    const QByteArray m_digest;
    QObject m_receiver; // on the thread that started the download
    std::shared_ptr<PackageDownload> m_self; // while the download runs
};
