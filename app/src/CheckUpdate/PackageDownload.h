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
    // Starts the resumable download of url through http, as a package (web
    // addresses only, at most limit bytes). It goes to the staging name
    // UpdatePackage::uncheckedPath(path), and only a package that arrives
    // with the SHA-256 digest (32 bytes) takes path; one without it is not
    // the package: it is removed, and the download counts as failed. The
    // digest is checked off the calling thread (a large package takes
    // seconds to read); the download runs until its verdict, or until the
    // program ends (aboutToQuit), which leaves the file unchecked under the
    // staging name. A file left there is removed as the next download
    // starts; the data that one kept is resumed.
    static std::shared_ptr<PackageDownload> start(DVNHttp& http, const QString& url, const QString& path,
                                                  qint64 limit, const QByteArray& digest);

    bool isRunning() const { return static_cast<bool>(m_self); }

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

private:
    PackageDownload(const QString& path, const QByteArray& digest);
    // The download has ended with code, its package checked (matches).
    void settle(int code, bool matches);
    // The checked package takes its name; one found there already stays
    // (one this program checked, or the updater's own download, which the
    // updater checks before it installs).
    bool takeItsName();
    // Lets go of this object (nothing of it is used after).
    void end();

    const QString m_path;
    const QString m_unchecked; // where the package is until it is checked
    const QByteArray m_digest;
    QObject m_receiver; // on the thread that started the download
    std::shared_ptr<PackageDownload> m_self; // while the download runs
};
