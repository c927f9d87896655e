#pragma once

// One program folder (SQLite driver, user database template, backend address)
// and one fake backend for a whole test program: the data-store thread, the
// project data layer, the address book and the transport are one per process.
// Each test signs in as a user of its own, so it starts from a fresh copy of
// the template.
#include "FakeBackend.h"
#include "OslTestFolder.h"

#include "ContactBook.h"
#include "ISyncService.h"
#include "ProjectManager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class SyncTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<OslTestFolder>();
        ASSERT_TRUE(m_folder->isReady()) << "the build has no SQLite driver or database template";
        m_backend = std::make_unique<fake::FakeBackend>();
        ASSERT_TRUE(m_backend->start());
        ASSERT_TRUE(m_backend->writeClientConfig(m_folder->folder().path()));
        s_current = this;
    }

    // The folder goes while the program still runs; the backend stays to the
    // end, the transport may still be connected to it.
    void TearDown() override
    {
        ProjectManager::unInitialize();
        ContactBook::unInitilize();
        m_folder.reset();
    }

    static fake::FakeBackend& backend() { return *s_current->m_backend; }
    static const OslTestFolder& folder() { return *s_current->m_folder; }
    static QString database(const QString& user) { return folder().databasePath(user); }

    // Opens the user's project store and address book, as sign-in does before
    // it synchronises.
    static void signIn(const QString& user)
    {
        ASSERT_TRUE(ProjectManager::initialize(user, ProgramOnline));
        ASSERT_TRUE(ContactBook::initialize(user, ProgramOnline));
    }

private:
    std::unique_ptr<OslTestFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
    static inline SyncTestEnvironment* s_current = nullptr;
};

// Rows of a table of the user's database, each as its cells joined with '|'.
inline QStringList userRows(const QString& user, const QString& sql)
{
    return sqliteRows(SyncTestEnvironment::database(user), sql);
}

// Records an observer's calls from whichever thread makes them.
class RecordingObserver : public ISyncResultObserver
{
public:
    void onProgress(int percent, const QString& text) override
    {
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("%1 %2").arg(percent).arg(text);
        m_sawCallerThread = m_sawCallerThread || QThread::currentThread() == qApp->thread();
    }

    void onFinished() override
    {
        QMutexLocker lock(&m_mutex);
        m_calls << QStringLiteral("finished");
        ++m_finished;
        m_changed.wakeAll();
    }

    // Waits until onFinished() has come count times in all.
    bool waitForFinished(int count = 1, int timeoutMs = 15000)
    {
        QDeadlineTimer deadline(timeoutMs);
        QMutexLocker lock(&m_mutex);
        while (m_finished < count) {
            if (!m_changed.wait(&m_mutex, deadline))
                return m_finished >= count;
        }
        return true;
    }

    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }

    bool anyCallOnCallerThread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_sawCallerThread;
    }

private:
    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    QStringList m_calls;
    int m_finished = 0;
    bool m_sawCallerThread = false;
};
