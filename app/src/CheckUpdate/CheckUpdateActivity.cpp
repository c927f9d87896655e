/*
 * Decides, at start-up or on request, whether the updater program should take over, and keeps a
 * private copy of the updater to run it from. startCheck fetches the remote configuration and
 * reads it through needUpdate. It then picks the mode from the local package or the server's
 * update flag, and hands over only for a signed announcement. startUpdater refreshes the copy,
 * wholly when the installed version changed and only its configuration otherwise, then starts the
 * copy. copyDirectory needs a target that does not exist yet, so each copy removes its target
 * first.
 */
#include "CheckUpdate/CheckUpdateActivity.h"

#include "CheckUpdate/UpdaterFiles.h"
#include "DVNLogin.h"
#include "PackageSeal.h"
#include "ProgramFolder.h"
#include "UpdatePackage.h"
#include "WarningMsgBox.h"
#include "AppLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kPrivateFolderName = QStringLiteral("DVNUpdate");
const QString kPrivateProgramName = QStringLiteral("DVNUpdate");

QString programFolder()
{
    return ProgramFolder::path();
}

QString privateConfigFolder()
{
    // Ends with a slash; startUpdater only tests whether it exists, to tell whether a copy was
    // ever made.
    return QStringLiteral("%1/%2/config/").arg(programFolder(), kPrivateFolderName);
}

// Adds the owner's write bit, so that an earlier copy can be replaced; a
// missing file is left alone.
void makeOwnerWritable(const QString& path)
{
    QFile file(path);
    if (file.exists())
        file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
}

void copyFile(const QString& from, const QString& to)
{
    makeOwnerWritable(to);
    QFile::copy(from, to);
}

} // namespace

QString CheckUpdateActivity::privateFolder()
{
    return programFolder() + QLatin1Char('/') + kPrivateFolderName;
}

CheckUpdateActivity::CheckState CheckUpdateActivity::startCheck()
{
    // Nobody is signed in yet.
    if (!pullLastedConifg(QString())) {
        qCDebug(lcApp) << "startCheck pull lasted config failed!";
        return ConfigNotFetched;
    }
    // Starts empty; needUpdate fills it from the configuration file just fetched.
    ServerConfigInfo record;
    if (!needUpdate(record))
        return NothingToDo;

    // -1 means no hand-over. Example: a newer version announced with update 3 and no package on
    // disk gives mode 1; the same announcement with its package already downloaded gives mode 2,
    // whatever update says.
    int mode = -1;
    const QString package = localPackagePath(record.dl_url);
    if (package.isEmpty())
        qCDebug(lcApp) << "the announced package has no usable file name:" << record.dl_url;
    if (!package.isEmpty() && QFileInfo::exists(package))
        mode = 2;
    else if (record.update == 3)
        mode = 1;
    if (mode < 0)
        return NothingToDo;
    // The updater takes only a package the publisher signed: an announcement
    // that does not verify could only end in a failed update, at every start,
    // for whoever answers the configuration request.
    const PackageSeal::Verdict verdict = PackageSeal::of(record).verdict();
    if (verdict != PackageSeal::Verdict::Signed) {
        qCDebug(lcApp).noquote() << "startCheck does not hand over to the updater:" << PackageSeal::explain(verdict);
        return NothingToDo;
    }

    // The user signs in as usual when the updater cannot take over.
    if (!startUpdater(mode)) {
        qCDebug(lcApp) << "startCheck could not start the updater, going on";
        return NothingToDo;
    }
    return UpdaterStarted;
}

bool CheckUpdateActivity::needUpdate(ServerConfigInfo& record)
{
    ClientConfigInfo installed;
    loadClientConfig(installed);
    ServerConfig server;
    server.server() = record;
    // When the file cannot be read, no update is reported.
    if (!server.load(false))
        return false;
    record = server.server();
    // Only a strictly greater version counts; an equal one needs nothing.
    return record.version > installed.version;
}

bool CheckUpdateActivity::needUpdate()
{
    ServerConfigInfo record;
    return needUpdate(record);
}

QString CheckUpdateActivity::localPackagePath(const QString& url)
{
    return UpdatePackage::localPath(url);
}

bool CheckUpdateActivity::startUpdater(int mode)
{
    // A copy without its config folder counts as no copy at all, so it is rebuilt wholly.
    if (!QFileInfo::exists(privateConfigFolder())) {
        copyUpdater();
    } else {
        ClientConfigInfo copied;
        ClientConfigInfo installed;
        loadClientConfigFile(privateConfigFolder(), copied);
        loadClientConfig(installed);
        // A changed version means an installation since the copy was made:
        // its libraries no longer fit.
        if (copied.version == installed.version)
            copyUpdaterConfig();
        else
            copyUpdater();
    }
    // The copy's program always has the private name, whatever UpdaterFiles::program() calls it in
    // the program folder.
    const QString program = privateFolder() + QLatin1Char('/') + kPrivateProgramName;
    // Detached, so the updater runs on after this program ends.
    if (!QProcess::startDetached(program, QStringList{QString::number(mode)})) {
        qCDebug(lcApp) << "cannot start the updater" << program;
        return false;
    }
    qCCritical(lcApp) << "updater started with mode" << mode;
    return true;
}

void CheckUpdateActivity::openUpdater(int mode, QWidget* parent)
{
    if (!startUpdater(mode))
        WarningMsgBox::prompt(QStringLiteral("无法启动更新程序，请重新安装后再试"), parent, 2000);
}

void CheckUpdateActivity::copyUpdater()
{
    const QString folder = privateFolder();
    // All of an earlier copy goes first, because copyDirectory cannot copy into a folder that
    // exists.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);

    const QString source = programFolder() + QLatin1Char('/');
    copyFile(source + UpdaterFiles::program(), folder + QLatin1Char('/') + kPrivateProgramName);
    for (const QString& library : UpdaterFiles::libraries())
        copyFile(source + library, folder + QLatin1Char('/') + library);
    copyUpdaterConfig();
    copyDirectory(source + QStringLiteral("qss"), folder + QStringLiteral("/qss"));
}

void CheckUpdateActivity::copyUpdaterConfig()
{
    const QString target = privateFolder() + QStringLiteral("/config");
    // Removed first for the same reason; otherwise the mkdir in copyDirectory fails and no
    // configuration file is copied.
    QDir(target).removeRecursively();
    copyDirectory(programFolder() + QStringLiteral("/config"), target);
}

bool copyDirectory(const QString& from, const QString& to)
{
    const QFileInfo source(from);
    if (source.isDir()) {
        const QFileInfo target(to);
        if (!QDir(target.path()).mkdir(target.fileName()))
            return false;
        const QStringList entries =
            QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString& entry : entries) {
            const QString entryFrom = from + QLatin1Char('/') + entry;
            const QFileInfo info(entryFrom);
            // A folder link is skipped rather than followed, so a link to a parent folder cannot
            // make the recursion endless.
            if (info.isSymLink() && info.isDir()) {
                qCDebug(lcApp) << "not copying the folder link" << entryFrom;
                continue;
            }
            if (!copyDirectory(entryFrom, to + QLatin1Char('/') + entry))
                return false;
        }
        return true;
    }
    // A plain file or a link to a file. QFile::copy does not overwrite, so a file already at to
    // makes this false.
    makeOwnerWritable(to);
    return QFile::copy(from, to);
}
