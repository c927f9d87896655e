/*
 * First page of the updater: shows the installed version, its number and its notes from the local
 * client configuration, and offers a check. A click loads the server configuration and moves to
 * WaitForUpdateState only when the server's version is above the local one; otherwise it shows a
 * failure or says the installed version is already the newest.
 */
#include "UncheckUpdateState.h"

#include "ClientConfig.h"
#include "DVNUpdateClass.h"
#include "TextEditItemValueWidget.h"
#include "UpdaterTexts.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "WaitForUpdateState.h"
#include "WarningMsgBox.h"


void UncheckUpdateState::enter(DVNUpdateClass* form)
{
    ClientConfigInfo local;
    if (loadClientConfig(local)) {
        form->versionLabel->setText(
            QStringLiteral("%1%2(%3)").arg(UpdaterTexts::currentVersion(), local.user_version).arg(local.version));
        form->versionDesc->setPlainText(local.tips);
        // If the local configuration cannot be loaded, m_localVersion keeps what it held, and
        // doAction compares against that.
        m_localVersion = local.version;
    }
    form->updateBtn->setText(UpdaterTexts::checkForUpdate());
    form->updateBtn->setEnabled(true);
}

void UncheckUpdateState::doAction()
{
    ServerConfig server;
    if (!server.load(false)) {
        WarningMsgBox::prompt(UpdaterTexts::checkFailed(), window(), UpdaterTexts::promptMs);
        return;
    }
    if (server.version() > m_localVersion) {
        switchTo(new WaitForUpdateState);
        return;
    }
    WarningMsgBox::promptInfo(UpdaterTexts::alreadyNewest(), window(), UpdaterTexts::promptMs);
}
