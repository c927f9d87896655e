#pragma once

#include "FileShell.h"

// The desktop's own dialogs, its file type associations (through Qt) and its
// file manager (through the freedesktop file-manager interface on the
// session bus).
class DesktopFileShell : public FileShell
{
public:
    QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& folder,
                             const QString& filter) override;
    QStringList chooseFilesToOpen(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter) override;
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposal) override;
    QString chooseFolder(QWidget* parent, const QString& caption) override;
    bool open(const QString& path) override;
    void showInFolder(const QString& path) override;
};
