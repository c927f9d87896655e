/*
 * Keeps one process-wide FileShell in a function-local static owner. instance() creates a
 * DesktopFileShell the first time it finds the slot empty. install() puts a replacement in the
 * slot and returns the previous shell, which may be null. Two helpers supply a start folder and a
 * translated all-files filter.
 */
#include "FileShell.h"

#include "details/DesktopFileShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The slot is created on first use and destroyed at program exit.
std::unique_ptr<FileShell>& current()
{
    static std::unique_ptr<FileShell> shell;
    return shell;
}

} // namespace

QString FileShell::startFolder(const QString& last)
{
    // An empty last path, or one that no longer exists, falls back to the home folder.
    return !last.isEmpty() && QFileInfo::exists(last) ? last : QDir::homePath();
}

QString FileShell::allFilesFilter()
{
    return QCoreApplication::translate("FileShell", "All files (*)");
}

FileShell& FileShell::instance()
{
    std::unique_ptr<FileShell>& shell = current();
    if (!shell)
        shell = std::make_unique<DesktopFileShell>();
    return *shell;
}

std::unique_ptr<FileShell> FileShell::install(std::unique_ptr<FileShell> shell)
{
    // The caller now owns the old shell, so references taken from an earlier instance() call
    // dangle once that shell is destroyed.
    std::unique_ptr<FileShell> previous = std::move(current());
    current() = std::move(shell);
    return previous;
}
