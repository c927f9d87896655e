/*
 * Runs the update check on each timeout, hands the first newer version found to the current update
 * policy, then stops. The constructor makes the policy, and refreshPolicy swaps it only when the
 * option asks for the other kind.
 */
#include "CheckUpdate/CheckUpdateTimer.h"

#include "BraskSettings.h"
#include "CheckUpdate/AutoUpdatePolicy.h"
#include "CheckUpdate/CheckUpdateActivity.h"
#include "CheckUpdate/TipUpdatePolicy.h"
#include "DVNLogin.h"
#include "Session/UserSession.h"
#include "AppLog.h"

CheckUpdateTimer::CheckUpdateTimer(int intervalMs)
{
    setInterval(intervalMs);
    setSingleShot(false);
    connect(this, &QTimer::timeout, this, &CheckUpdateTimer::checkNeedUpdate, Qt::DirectConnection);
    refreshPolicy();
}

CheckUpdateTimer::~CheckUpdateTimer() = default;

void CheckUpdateTimer::refreshPolicy()
{
    // Example: autoUpdate 2 gives the automatic policy; 0 (also when the option is missing) or 1
    // gives the tip.
    const bool automatic = BraskSettings().optionValue(QStringLiteral("autoUpdate"), 0).toInt() == 2;
    if (!m_policy || (m_policy->kind() == UpdatePolicy::Automatic) != automatic)
        createPolicy(automatic);
}

void CheckUpdateTimer::checkNeedUpdate()
{
    if (!pullLastedConifg(UserSession::instance().userId())) {
        qCDebug(lcApp) << "checkNeedUpdate pull lasted config failed!";
        return;
    }
    if (!CheckUpdateActivity::needUpdate())
        return;
    qCCritical(lcApp) << "checked new version ";
    m_policy->execute();
    stop();
}

void CheckUpdateTimer::createPolicy(bool automatic)
{
    if (automatic)
        m_policy = std::make_unique<AutoUpdatePolicy>();
    else
        m_policy = std::make_unique<TipUpdatePolicy>();
}
