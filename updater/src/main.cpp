// The updater program: checks for, downloads and installs a newer version,
// then starts the main program again. Started by the main program from its
// private copy, with the mode as its one argument.
#include "AppLoaders.h"
#include "OnlyOneApplication.h"
#include "ProgramFolder.h"
#include "ScreenPictures.h"
#include "SingleInstanceNames.h"
#include "UpdaterWindow.h"

int main(int argc, char** argv)
{
    useScreenPictures();
    OnlyOneApplication app(argc, argv, SingleInstanceNames::updater());
    if (app.isRunning())
        return 0;
    OnlyOneApplication::setInstance(&app);
    // Its own folder is the private copy it runs from, whatever folder the
    // main program that started it was told to use (KX_PROGRAM_DIR).
    ProgramFolder::setPath(QCoreApplication::applicationDirPath());
    loadProgramLanguage();
    loadStyleSheet(QString());

    UpdaterWindow window(UpdaterWindow::modeFromArguments(QCoreApplication::arguments()));
    app.setCloseCommandHandler([&window] { window.closeRequested(); });
    return window.exec();
}
