/*
 * Desktop file operations for the widgets: picking files and folders through the standard
 * QFileDialog functions, opening a file through FileOpener, and showing a file in the user's file
 * manager.
 */
#include "details/DesktopFileShell.h"

#include "FileOpener.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

namespace {

Q_LOGGING_CATEGORY(lcFileShell, "kx.widgets.fileshell")

} // namespace

QString DesktopFileShell::chooseFileToOpen(QWidget* parent, const QString& caption, const QString& folder,
                                          const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList DesktopFileShell::chooseFilesToOpen(QWidget* parent, const QString& caption, const QString& folder,
                                                const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString DesktopFileShell::chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposal)
{
    return QFileDialog::getSaveFileName(parent, caption, proposal);
}

QString DesktopFileShell::chooseFolder(QWidget* parent, const QString& caption)
{
    return QFileDialog::getExistingDirectory(parent, caption);
}

bool DesktopFileShell::open(const QString& path)
{
    return FileOpener::open(path);
}

void DesktopFileShell::showInFolder(const QString& path)
{
    // Asks a file manager on the session bus that implements the freedesktop FileManager1
    // interface to select the file. Without one, or when the message cannot be queued, it opens
    // the file's folder instead.
    static const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service)) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/FileManager1"),
                                                           service, QStringLiteral("ShowItems"));
        // ShowItems takes a list of file URIs and a startup id, which is left empty here.
        call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        // send only queues the call and does not wait for a reply, so a file manager that fails
        // later is not noticed.
        if (bus.send(call))
            return;
    }
    qCDebug(lcFileShell) << "no file manager on the session bus, opening the folder of" << path;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}
