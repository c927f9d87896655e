#pragma once

#include "ClientConfig.h"

#include <QString>

class QWidget;

// Whether the server announces a newer version, and the start of the updater
// program, which is never run from the program folder it replaces: before
// each start a private copy of it (the program, our libraries it loads, the
// configuration folder and the style sheets) is brought up to date in the
// folder "DVNUpdate" of the program folder, and "DVNUpdate/DVNUpdate" is
// started on its own with the mode as its one argument:
//   0  its version-check page;
//   1  its update page, where the user starts the download and installation;
//   2  its update page, installing the package already in its "config" at once.
// The updater checks the package before it runs anything.
class CheckUpdateActivity
{
public:
    enum CheckState {
        UpdaterStarted = 0,   // the program ends, the updater takes over
        NothingToDo = 1,
        ConfigNotFetched = 2, // the remote configuration could not be fetched
    };

    // The check before the sign-in: fetches the remote configuration and
    // starts the updater when a newer version's package is already here
    // (mode 2) or the server asks for an update at start-up ("update" 3, mode 1),
    // but only for an announcement the publisher signed (PackageSeal).
    static CheckState startCheck();

    // Fills record from the server configuration file (nothing is fetched) and
    // tells whether its version is greater than the installed one.
    static bool needUpdate(ServerConfigInfo& record);
    static bool needUpdate();

    // Where the package of url is kept: the configuration folder followed by
    // the last element of the url's path, but only a safe file name (none of
    // the folder's own files); empty otherwise.
    static QString localPackagePath(const QString& url);

    // Brings the private copy up to date and starts the updater with mode;
    // false when it could not be started.
    static bool startUpdater(int mode);
    // startUpdater() for the user's click: when the updater cannot be started,
    // a banner over parent says so.
    static void openUpdater(int mode, QWidget* parent);

    // The whole private copy made anew, and only its configuration folder.
    static void copyUpdater();
    static void copyUpdaterConfig();

    // "<program folder>/DVNUpdate".
    static QString privateFolder();
};

// Copies a file, or a folder with everything in it (links to folders are not
// followed). False at the first entry that cannot be copied; a folder or file
// that exists already at to counts as a failure.
bool copyDirectory(const QString& from, const QString& to);
