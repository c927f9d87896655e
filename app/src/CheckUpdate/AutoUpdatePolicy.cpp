#include "CheckUpdate/AutoUpdatePolicy.h"

#include "CheckUpdate/CheckUpdateActivity.h"
#include "CheckUpdate/PackageDownload.h"
#include "ClientConfig.h"
#include "DVNHttp.h"
#include "UpdatePackage.h"
#include "AppLog.h"

#include <QFileInfo>

AutoUpdatePolicy::AutoUpdatePolicy() = default;

AutoUpdatePolicy::~AutoUpdatePolicy() = default;

bool AutoUpdatePolicy::isDownloading() const
{
    return m_download && m_download->isRunning();
}

void AutoUpdatePolicy::execute()
{
    if (!m_http)
        m_http = std::make_unique<DVNHttp>();
    if (isDownloading())
        return;
    ServerConfig server;
    if (!server.load(false))
        return;
    const ServerConfigInfo& record = server.server();
    // The updater installs only a package that matches its digest and whose
    // digest the publisher signed; it checks both before anything runs.
    if (UpdatePackage::expectedDigest(record.dl_sha256).isEmpty()
        || UpdatePackage::expectedSignature(record.dl_signature).isEmpty()) {
        qCDebug(lcApp) << "no package digest with its signature announced, nothing downloaded";
        return;
    }
    const QString package = CheckUpdateActivity::localPackagePath(record.dl_url);
    if (package.isEmpty()) {
        qCDebug(lcApp) << "the announced package has no usable file name, nothing downloaded:" << record.dl_url;
        return;
    }
    if (QFileInfo::exists(package))
        return;
    m_download = PackageDownload::start(*m_http, record.dl_url, package);
}
