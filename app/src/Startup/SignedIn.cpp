#include "Startup/VequaStartup.h"

#include "DVNCommunication.h"
#include "LoginUserInfo.h"
#include "MainWindow/Vequa.h"
#include "OnlyOneApplication.h"
#include "PersonDialogs.h"
#include "ProjectDialogs.h"
#include "ProjectPage.h"
#include "StopSignals.h"
#include "TaskPage.h"
#include "AppLog.h"

int runSignedIn(OnlyOneApplication& application, LoginUserInfo& user)
{
    registerProjectPage();
    registerTaskPage();
    registerProjectDialogs();
    registerPersonDialogs();
    Vequa window;
    window.setWindowTitle(QStringLiteral("Kexon"));
    const int started = window.init(user);
    if (started != 0) {
        // The waiting dialog goes with the window: the transport's own wait
        // object is put back first.
        hxr_clear_sync_object();
        return started;
    }
    qCCritical(lcApp).noquote() << "main window running for" << user.userId;
    // The updater asks the program to close before it installs; the close
    // goes through the window's close handling like any other.
    application.setCloseCommandHandler([&window] { window.close(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &window, &Vequa::unInitialize,
                     Qt::DirectConnection);
    // A stop signal taken while the window was made ended only the loops
    // that ran then: this one ends at once, the usual way (aboutToQuit).
    if (stopSignalCame())
        QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
    const int result = application.exec();
    if (stopSignalCame())
        qCCritical(lcApp) << "stop signal: the main window's loop ended";
    application.setCloseCommandHandler({});
    return result;
}
