#pragma once

#include "BraskSettings.h"
#include "DVNLoginGlobal.h"
#include "UserLoginConfigInfo.h"

#include <QList>
#include <QString>

// The logins saved on this machine, loaded when a login dialog is made and
// emptied when it goes; unchanged in between, so positions in the list stay
// valid for a whole sign-in run. One per process.
class DVNLOGIN_TEST_EXPORT SavedLoginCache
{
public:
    static SavedLoginCache& instance();

    // Reads every saved login (newest first) into the list.
    void load();
    const QList<UserLoginConfigInfo>& logins() const { return m_logins; }
    // The first saved login whose phone equals name, ignoring letter case.
    bool findByPhone(const QString& name, UserLoginConfigInfo& found) const;
    void clear();

private:
    SavedLoginCache() = default;

    BraskSettings m_settings;
    QList<UserLoginConfigInfo> m_logins;
};
