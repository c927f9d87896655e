#pragma once

#include <QString>
#include <QStringList>

// The files of the updater's private copy, as the build lays them out in the
// program folder (the list is written by the build).
namespace UpdaterFiles {

// The updater program's file in the program folder. In the private copy it is
// called "DVNUpdate".
QString program();

// Our libraries that the updater loads, by file name.
QStringList libraries();

} // namespace UpdaterFiles
