#include "CheckUpdate/AutoUpdatePolicy.h"

#include "CheckUpdate/CheckUpdateActivity.h"
#include "CheckUpdate/PackageDownload.h"
#include "ClientConfig.h"
#include "DVNHttp.h"
#include "PackageSeal.h"
#include "UpdatePackage.h"
#include "AppLog.h"

#include <QFileInfo>

AutoUpdatePolicy::AutoUpdatePolicy(qint64 packageLimit) : m_packageLimit(packageLimit) {}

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
    const QString package = CheckUpdateActivity::localPackagePath(record.dl_url);
    if (package.isEmpty()) {
        qCDebug(lcApp) << "the announced package has no usable file name, nothing downloaded:" << record.dl_url;
        return;
    }
    // The configuration may come from anyone on the way: nothing is fetched
    // that the publisher did not sign for this version, and what an earlier
    // download of it left goes.
    const PackageSeal seal = PackageSeal::of(record);
    const PackageSeal::Verdict verdict = seal.verdict();
    if (verdict != PackageSeal::Verdict::Signed) {
        qCDebug(lcApp).noquote() << "nothing downloaded:" << PackageSeal::explain(verdict);
        UpdatePackage::removePartialDownload(package);
        return;
    }
    // A package under its name is one this program checked, or one the
    // updater downloaded, which it checks itself before it installs: either
    // way there is nothing to fetch.
    if (QFileInfo::exists(package))
        return;
    m_download = PackageDownload::start(*m_http, record.dl_url, package, m_packageLimit, seal.digest);
}
