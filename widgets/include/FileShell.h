#pragma once

#include "KXUIUtilityGlobal.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// What the program asks of the desktop: choosing local files and folders,
// opening a file with the program the desktop gives its type, and showing a
// file in the file manager. The desktop's own form is installed by default;
// tests install their own.
class KXUI_EXPORT FileShell
{
public:
    virtual ~FileShell() = default;

    // The one file chosen (a picture for the avatar, say); empty when cancelled.
    virtual QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& folder,
                                     const QString& filter) = 0;
    // The files chosen for upload; empty when cancelled.
    virtual QStringList chooseFilesToOpen(QWidget* parent, const QString& caption, const QString& folder,
                                          const QString& filter) = 0;
    // The file name chosen for one download; empty when cancelled.
    virtual QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposal) = 0;
    // The folder chosen for several downloads; empty when cancelled.
    virtual QString chooseFolder(QWidget* parent, const QString& caption) = 0;
    // Opens the file with the desktop's program for its type; false when there
    // is none.
    virtual bool open(const QString& path) = 0;
    // Shows the file selected in the file manager, or else its folder.
    virtual void showInFolder(const QString& path) = 0;

    // Where a chooser starts: `last`, the file or folder chosen the last time
    // for the same purpose, while it is there; else the user's home folder.
    static QString startFolder(const QString& last);
    // The filter of a chooser of any file, in the user's language: it shows
    // every file, also one whose name has no suffix.
    static QString allFilesFilter();

    static FileShell& instance();
    // Replaces the shell (null: back to the desktop's own); returns the one
    // it replaced.
    static std::unique_ptr<FileShell> install(std::unique_ptr<FileShell> shell);
};
