/*
 * The updater's paths, derived from its own folder: the marker file and the main program one level
 * above it, and the template for private installer folders inside it. cleanPath folds the "/.."
 * away.
 */
#include "UpdaterFolders.h"

#include "ProgramFolder.h"

#include <QDir>

#ifndef KX_MAIN_PROGRAM_NAME
#error "KX_MAIN_PROGRAM_NAME: the file name of the main program, given by the build"
#endif

namespace UpdaterFolders {

QString markerFile()
{
    return QDir::cleanPath(ProgramFolder::path() + QStringLiteral("/../update"));
}

QString mainProgram()
{
    return QDir::cleanPath(ProgramFolder::path() + QStringLiteral("/../") + QStringLiteral(KX_MAIN_PROGRAM_NAME));
}

QString packageCopyTemplate()
{
    return ProgramFolder::path() + QStringLiteral("/installer-XXXXXX");
}

} // namespace UpdaterFolders
