#pragma once

#include <QString>

// Where the updater finds things. It runs from its private copy, a folder
// inside the main program's folder: the marker file and the main program are
// one level up.
namespace UpdaterFolders {

// The marker "update" in the main program's folder: while it exists, the
// main program takes a close as a close for the update.
QString markerFile();

// The main program to start again after an installation.
QString mainProgram();

// Template of the private folder in which the checked package copy runs.
QString packageCopyTemplate();

} // namespace UpdaterFolders
