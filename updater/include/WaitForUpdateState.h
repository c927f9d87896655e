#pragma once

#include "DVNHttp.h"
#include "FileTransfer.h"
#include "PackageCheck.h"
#include "UIState.h"

class DownloadRelay;

// The update page: shows the announced version and its release notes; the
// button checks that the publisher signed the announced digest, downloads the
// package into the configuration folder (resuming what an earlier run left)
// and, once it matches the digest, goes on to installing. A package already
// there is checked and used as it is.
class WaitForUpdateState : public UIState, public FileTransferSink
{
    Q_OBJECT
public:
    WaitForUpdateState() = default;
    // A running download is paused, so that the next run resumes it.
    ~WaitForUpdateState() override;

    void doAction() override;
    void enter(DVNUpdateClass* form) override;

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

    QString installerUrl() const { return m_url; }

private:
    // Checks the package at path; a match goes on to installing, anything
    // else removes it and reports the failure.
    void installIfVerified(const QString& path);
    void reportFailure(int code);

    QString m_url;
    PackageSeal m_seal;
    DVNHttp m_http;
    DownloadRelay* m_download = nullptr; // while a download runs
    QString m_downloadPath;
};
