/*
 * The download page: shows the server's newest version and notes, and on a click checks the
 * package address, the seal's signature and that its version is above the installed one. It then
 * verifies a package already on disk or downloads it through a DownloadRelay, which reports
 * progress and the end back here. A verified package moves the page to WaitForInstallState with
 * the same seal, and each failure shows an error code and leaves the page ready for another click.
 */
#include "WaitForUpdateState.h"

#include "ClientConfig.h"
#include "DVNUpdateClass.h"
#include "PackageCheck.h"
#include "TextEditItemValueWidget.h"
#include "UpdatePackage.h"
#include "UpdaterTexts.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "WaitForInstallState.h"
#include "WarningMsgBox.h"
#include "details/DownloadRelay.h"
#include "details/UpdaterLog.h"

#include <QFile>

WaitForUpdateState::~WaitForUpdateState()
{
    // The relay stops the download, keeping what arrived, and forgets this state; it deletes
    // itself once the download ends.
    if (m_download)
        m_download->pauseForLater();
}

void WaitForUpdateState::enter(DVNUpdateClass* form)
{
    ServerConfig server;
    // The load result is not checked, so a failed load fills the page from whatever server holds.
    server.load(false);
    form->versionLabel->setText(QStringLiteral("%1%2").arg(UpdaterTexts::newestVersion()).arg(server.version()));
    form->versionDesc->setPlainText(server.server().tips);
    form->updateBtn->setText(UpdaterTexts::updateNow());
    form->updateBtn->setEnabled(true);
    m_url = server.server().dl_url;
    // The seal is taken here, so the click checks the announcement that was shown, not a later
    // one.
    m_seal = PackageSeal::of(server.server());
}

void WaitForUpdateState::doAction()
{
    // A second click during a download does nothing; finished clears m_download.
    if (m_download)
        return;
    const QString path = UpdatePackage::localPath(m_url);
    // An empty path means localPath refused the address.
    if (path.isEmpty()) {
        qCDebug(lcUpdater) << "refused the package address" << m_url;
        reportFailure(TransferFailed);
        return;
    }
    // Without the publisher's word for the digest nothing can be trusted, so
    // nothing is downloaded or installed.
    const PackageSeal::Verdict verdict = m_seal.verdict();
    if (verdict != PackageSeal::Verdict::Signed) {
        qCDebug(lcUpdater).noquote() << "nothing downloaded or installed:" << PackageSeal::explain(verdict);
        PackageCheck::discard(path);
        reportFailure(TransferFailed);
        return;
    }
    // Whoever answers for the configuration may replay an older announcement
    // with its genuine signature: only a newer version is taken.
    if (!PackageCheck::isNewerThanInstalled(m_seal)) {
        qCDebug(lcUpdater) << "refused the package of version" << m_seal.version << ", not above the installed one";
        PackageCheck::discard(path);
        m_form->updateBtn->setText(UpdaterTexts::updateNow());
        m_form->updateBtn->setEnabled(true);
        WarningMsgBox::promptInfo(UpdaterTexts::alreadyNewest(), window(), UpdaterTexts::promptMs);
        return;
    }
    // A file already at the path is verified instead of fetched again, and installIfVerified
    // discards it if it does not match.
    if (QFile::exists(path)) {
        installIfVerified(path);
        return;
    }
    m_form->updateBtn->setEnabled(false);
    m_downloadPath = path;
    m_download = new DownloadRelay(this);
    // The relay is the download's sink; its controller is kept so that pauseForLater can reach the
    // download.
    m_download->controller = m_http.downloadPackage(m_url, path, m_holder->packageLimit, m_download);
}

void WaitForUpdateState::response(qint64 done, qint64 total)
{
    // A server that announces no size gets no percentage.
    QString text = UpdaterTexts::downloading();
    if (total > 0)
        text += QStringLiteral("%1%").arg(done * 100 / total);
    m_form->updateBtn->setText(text);
}

void WaitForUpdateState::finished(int code, const QString&)
{
    // The relay deletes itself right after this call, so the pointer is cleared before anything
    // else.
    m_download = nullptr;
    m_form->updateBtn->setEnabled(true);
    if (code == TransferSucceeded) {
        installIfVerified(m_downloadPath);
        return;
    }
    reportFailure(code);
}

void WaitForUpdateState::installIfVerified(const QString& path)
{
    if (!PackageCheck::matches(path, m_seal)) {
        qCDebug(lcUpdater) << "the package does not match its digest, removed:" << path;
        PackageCheck::discard(path);
        reportFailure(TransferFailed);
        return;
    }
    // WaitForInstallState checks the seal and digest once more while making its private copy.
    switchTo(new WaitForInstallState(path, m_seal));
}

void WaitForUpdateState::reportFailure(int code)
{
    m_form->updateBtn->setText(UpdaterTexts::updateNow());
    m_form->updateBtn->setEnabled(true);
    WarningMsgBox::prompt(UpdaterTexts::downloadFailed() + QString::number(code), window(), UpdaterTexts::promptMs);
}
