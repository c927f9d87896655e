/*
 * Holds, for the running session, the folder where uploads start browsing and the download folder,
 * both in one function-local static. The download folder starts as the home folder, and since
 * setDownload adds a missing slash, it always ends with a slash.
 */
#include "details/TransferFolders.h"

#include "FileShell.h"

#include <QDir>

namespace {

struct Folders
{
    QString uploadStart; // none chosen yet
    QString download = QDir::homePath() + QLatin1Char('/');
};

// Used on the user-interface thread only.
Folders& folders()
{
    static Folders instance;
    return instance;
}

} // namespace

namespace TransferFolders {

QString uploadStart()
{
    // An empty upload folder is passed through as well; FileShell::startFolder decides what to
    // start from then.
    return FileShell::startFolder(folders().uploadStart);
}

void setUploadStart(const QString& path)
{
    folders().uploadStart = path;
}

QString download()
{
    return folders().download;
}

void setDownload(const QString& folder)
{
    // "/data" is stored as "/data/", so file names can be appended directly.
    folders().download = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace TransferFolders
