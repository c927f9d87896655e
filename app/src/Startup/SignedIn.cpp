#include "Startup/VequaStartup.h"

#include "LoginUserInfo.h"
#include "OnlyOneApplication.h"
#include "details/AppLog.h"

int runSignedIn(OnlyOneApplication&, LoginUserInfo& user)
{
    qCCritical(lcApp) << "signed in as" << user.userId << "; the main window is not built yet";
    return 0;
}
