#pragma once

#include "FileShell.h"

#include <QList>
#include <memory>
#include <QStringList>

// The file chooser a user would answer: each request for files takes the next
// prepared list (nothing when none is left) and records where it started; each
// request for a file to save to takes the next prepared path.
class ChoosingShell : public FileShell
{
public:
    QList<QStringList> answers;
    QStringList folders; // where each chooser started
    QStringList saveAnswers;

    QString chooseFileToOpen(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QStringList chooseFilesToOpen(QWidget*, const QString&, const QString& folder, const QString&) override
    {
        folders << folder;
        return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }
    QString chooseSaveFile(QWidget*, const QString&, const QString&) override
    {
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    bool open(const QString&) override { return false; }
    void showInFolder(const QString&) override {}
};

// Puts a ChoosingShell in place for its lifetime and the shell it replaced
// back afterwards.
class InstalledChooser
{
public:
    InstalledChooser()
    {
        auto owned = std::make_unique<ChoosingShell>();
        m_shell = owned.get();
        m_previous = FileShell::install(std::move(owned));
    }
    ~InstalledChooser() { FileShell::install(std::move(m_previous)); }
    InstalledChooser(const InstalledChooser&) = delete;
    InstalledChooser& operator=(const InstalledChooser&) = delete;

    ChoosingShell* operator->() const { return m_shell; }
    ChoosingShell& shell() const { return *m_shell; }

private:
    ChoosingShell* m_shell = nullptr;
    std::unique_ptr<FileShell> m_previous;
};
