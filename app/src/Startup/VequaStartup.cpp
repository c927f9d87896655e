#include "Startup/VequaStartup.h"

#include "CheckUpdate/CheckUpdateActivity.h"
#include "Crash/CrashReport.h"
#include "DVNLogin.h"
#include "LocalZone.h"
#include "LoginUserInfo.h"
#include "OnlyOneApplication.h"
#include "ScreenPictures.h"
#include "SingleInstanceNames.h"
#include "AppLoaders.h"
#include "Session/UIStyle.h"
#include "Session/UserSession.h"
#include "Startup/AppLogging.h"
#include "AppLog.h"
#include "details/ProgramResources.h"

#include <QApplication>
#include <QIcon>

#include <cstring>

namespace {

// Forgets the application object when it goes.
class ApplicationInstance
{
public:
    explicit ApplicationInstance(OnlyOneApplication* application) { OnlyOneApplication::setInstance(application); }
    ~ApplicationInstance() { OnlyOneApplication::setInstance(nullptr); }
};

bool isCrashReporter(int argc, char** argv)
{
    return argc >= 3 && crashReportArgument() == QLatin1String(argv[1]);
}

// The program started again after a crash, with the report's file name.
int runCrashReporter(int& argc, char** argv)
{
    const QString name = QString::fromLocal8Bit(argv[2]);
    QApplication application(argc, argv);
    initLogging();
    LogShutdownGuard logShutdown;
    const QString report = crashReportFile(name);
    if (report.isEmpty()) {
        qCDebug(lcApp) << "no crash report of that name:" << name;
        return 1;
    }
    loadProgramLanguage();
    loadUIStyle();
    showBugReport(report);
    return 0;
}

} // namespace

int runVequa(int& argc, char** argv)
{
    loadLocalZoneOnce();
    useScreenPictures();
    if (isCrashReporter(argc, argv))
        return runCrashReporter(argc, argv);

    OnlyOneApplication application(argc, argv, SingleInstanceNames::mainProgram());
    if (application.isRunning())
        return 0;
    ApplicationInstance instance(&application);
    initProgramResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/png/Resources/logo.png")));
    installCrashReport(QCoreApplication::applicationFilePath());
    initLogging();
    LogShutdownGuard logShutdown;
    // Said on standard error before the log was open.
    if (!application.isGuarded())
        qCDebug(lcApp) << "running without the single-instance guard: a second copy started now would not find this one";
    loadProgramLanguage();
    UserSession::instance();
    loadUIStyle();

    if (CheckUpdateActivity::startCheck() == CheckUpdateActivity::UpdaterStarted)
        return 0;

    LoginUserInfo user;
    if (DVN_LoginIn(&user) != 0)
        return 2;
    return runSignedIn(application, user);
}
