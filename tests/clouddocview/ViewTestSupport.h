#pragma once

// Shared by the tests of the cloud file browser: a program folder with the
// fake backend, the fake object store and the HTTP test server; canned
// listings; a desktop shell that answers the file dialogs; transfer handles
// that only record; and a watcher that answers the modal boxes and reads the
// notices.
#include "details/FileInfo.h"
#include "FileShell.h"

#include "FakeBackend.h"
#include "FakeObjectStore.h"
#include "FileTransfer.h"
#include "TempProgramFolder.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

namespace viewtest {

// One cloud file as the backend lists it.
struct CloudFile
{
    QString name;
    QString fileId;
    QString url;
    qint64 size = 2048;
    QString creator = QStringLiteral("李工");
    QString jobType;
    qint64 uploadTime = 1700000000; // 2023-11-15 06:13:20 in Shanghai
};

fake::Reply fileListReply(const QList<CloudFile>& files, int result = 0);

// Only a program folder, for the whole test program.
class ProgramFolderEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

    static const TempProgramFolder& folder();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
};

// The program folder, backend, store and HTTP server of one test program.
// The backend registers every upload (CmdRegisterFile) by echoing what it was sent.
class BrowserEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

    static fake::FakeBackend& backend();
    static fake::FakeObjectStore& store();
    static TestHttpServer& http();
    static const TempProgramFolder& folder();
    // Where downloads read from: the store (default) or the HTTP server.
    static void setBucketAddress(const QString& address);
    // The backend's CmdRegisterFile handling back to echoing, every other command to
    // empty answers with code 0.
    static void resetBackend();

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
    std::unique_ptr<fake::FakeObjectStore> m_store;
    std::unique_ptr<TestHttpServer> m_http;
};

// Runs the event loop for ms.
void spin(int ms);

// Writes content to path, making its folder; false on failure.
bool writeFile(const QString& path, const QByteArray& content);
// A file of size bytes that takes no room on disk.
bool makeSparseFile(const QString& path, qint64 size);

// The desktop as the tests want it: file dialogs answer from queues, and
// opening and showing files is recorded. Installed while it lives.
class RecordingShell : public FileShell
{
public:
    RecordingShell();
    ~RecordingShell() override;

    // The browser never asks for a single file.
    QString chooseFileToOpen(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QStringList chooseFilesToOpen(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter) override;
    QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposal) override;
    QString chooseFolder(QWidget* parent, const QString& caption) override;
    bool open(const QString& path) override;
    void showInFolder(const QString& path) override;

    QList<QStringList> filesToOpen; // one answer per upload dialog
    QStringList saveAnswers;        // one per save dialog
    QStringList folderAnswers;      // one per folder chooser
    bool openSucceeds = true;

    QStringList openFolders;  // where upload dialogs started
    QStringList saveProposals;
    QStringList opened;
    QStringList shown;

private:
    std::unique_ptr<FileShell> m_previous;
};

// A transfer handle that only records what it is asked.
class FakeController : public FileTransferController
{
public:
    void pause() override { calls << QStringLiteral("pause"); }
    void cancel() override { calls << QStringLiteral("cancel"); }
    void release() override { calls << QStringLiteral("release"); }
    void pauseAndStore(const QString& key) override { calls << QStringLiteral("pauseAndStore ") + key; }

    QStringList calls;
};

// While it lives: answers every modal box (confirm by default, or from the
// queue of answers) and records the texts of boxes and notices.
class DialogWatcher : public QObject
{
public:
    DialogWatcher();

    void queueAnswers(const QList<bool>& confirm) { m_answers += confirm; }
    QStringList boxes() const { return m_boxes; }
    QStringList notices() const { return m_notices; }

private:
    void look();

    QTimer m_timer;
    QList<bool> m_answers;
    QStringList m_boxes;
    QStringList m_notices;
    QList<QPointer<QObject>> m_seen;
};

// A transfer record as the browser makes one.
FileInfo transfer(const QString& id, FileOperator fileOperator, FileTransStatus state,
                  const QString& savePath = QString(), const QString& name = QStringLiteral("a.txt"));

} // namespace viewtest
