#include "Startup/VequaStartup.h"

#include "CheckUpdate/CheckUpdateActivity.h"
#include "Crash/CrashReport.h"
#include "DVNLogin.h"
#include "LocalZone.h"
#include "LoginUserInfo.h"
#include "OnlyOneApplication.h"
#include "ScreenPictures.h"
#include "SingleInstanceNames.h"
#include "StopSignals.h"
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

// A stop signal taken before the main window's loop runs (during the update
// check or the sign-in, whose loops it ended): the program ends there, as
// when the sign-in does not complete.
bool stoppedBeforeTheWindow()
{
    if (!stopSignalCame())
        return false;
    qCCritical(lcApp) << "stop signal: the program ends before its main window";
    return true;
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
    const bool takesStopSignals = quitOnStopSignals(application);
    initProgramResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/png/Resources/logo.png")));
    installCrashReport(QCoreApplication::applicationFilePath());
    initLogging();
    LogShutdownGuard logShutdown;
    // Said on standard error before the log was open.
    if (!application.isGuarded())
        qCDebug(lcApp) << "running without the single-instance guard: a second copy started now would not find this one";
    if (!takesStopSignals)
        qCDebug(lcApp) << "cannot take SIGTERM and SIGINT: they end the program where it stands";
    loadProgramLanguage();
    UserSession::instance();
    loadUIStyle();

    if (CheckUpdateActivity::startCheck() == CheckUpdateActivity::UpdaterStarted)
        return 0;
    if (stoppedBeforeTheWindow())
        return 2;

    LoginUserInfo user;
    const int signedIn = DVN_LoginIn(&user);
    if (stoppedBeforeTheWindow() || signedIn != 0)
        return 2;
    return runSignedIn(application, user);
}
