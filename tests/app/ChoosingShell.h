#pragma once

#include "FileShell.h"

#include <QList>
#include <QStringList>

// The file chooser a user would answer: each request for files takes the next
// prepared list (nothing when none is left) and records where it started.
class ChoosingShell : public FileShell
{
public:
    QList<QStringList> answers;
    QStringList folders; // where each chooser started

    QString chooseFileToOpen(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QStringList chooseFilesToOpen(QWidget*, const QString&, const QString& folder, const QString&) override
    {
        folders << folder;
        return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }
    QString chooseSaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    bool open(const QString&) override { return false; }
    void showInFolder(const QString&) override {}
};
