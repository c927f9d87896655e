#pragma once

#include "CheckUpdate/UpdatePolicy.h"
#include "UpdatePackage.h"

#include <memory>

class DVNHttp;
class PackageDownload;

// Downloads the announced package silently into the configuration folder;
// the next start of the program hands it to the updater. Only a package
// with a safe file name, whose digest the publisher signed for the version
// announced, is downloaded, and never more than packageLimit bytes.
class AutoUpdatePolicy : public UpdatePolicy
{
public:
    explicit AutoUpdatePolicy(qint64 packageLimit = UpdatePackage::kMaxSize);
    // A download that runs goes on to its end.
    ~AutoUpdatePolicy() override;

    void execute() override;
    int kind() const override { return Automatic; }
    bool isDownloading() const;

private:
    std::unique_ptr<DVNHttp> m_http;             // made on the first execute()
    std::shared_ptr<PackageDownload> m_download; // the latest download's sink
    const qint64 m_packageLimit;
};
