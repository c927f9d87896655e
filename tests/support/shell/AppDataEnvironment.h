#pragma once

// One program folder (SQLite driver, user database template, the backend's
// address, the API and content host, the object store's account), one fake
// backend, one HTTP server and one fake object store for a whole test
// program: the transport, the address book and the project data layer are
// one per process. Each test signs in as a user of its own,
// so it starts from a fresh copy of the database template.
#include "FakeBackend.h"
#include "FakeObjectStore.h"
#include "OslTestFolder.h"
#include "TestHttpServer.h"

#include "ContactBook.h"
#include "ProjectManager.h"

#include <QJsonObject>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

class AppDataEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<OslTestFolder>();
        ASSERT_TRUE(m_folder->isReady()) << "the build has no SQLite driver or database template";
        m_backend = std::make_unique<fake::FakeBackend>();
        ASSERT_TRUE(m_backend->start());
        m_http = std::make_unique<TestHttpServer>();
        ASSERT_TRUE(m_http->isListening());
        const QJsonObject keys{{"api", m_http->url(QStringLiteral("/api/"))},
                               {"cdn", m_http->url(QStringLiteral("/cdn/"))}};
        ASSERT_TRUE(m_backend->writeClientConfig(m_folder->folder().path(), 7, keys));
        m_store = std::make_unique<fake::FakeObjectStore>();
        ASSERT_TRUE(m_store->isListening());
        ASSERT_TRUE(m_store->writeClientSettings(m_folder->folder().path()));
        ASSERT_TRUE(m_folder->folder().copyFromBuild(QStringLiteral("resources/combox/f_company_type")));
        for (const char* list : {"f_job_type", "job_owner", "job_construction", "job_supervision", "job_design",
                                 "job_subcontract", "f_task_type"})
            ASSERT_TRUE(m_folder->folder().copyFromBuild(QStringLiteral("resources/combox/") + QLatin1String(list)));
        s_current = this;
    }

    // The folder goes while the program still runs; the backend stays to the
    // end, the transport may still be connected to it.
    void TearDown() override
    {
        ProjectManager::unInitialize();
        ContactBook::unInitilize();
        m_store.reset();
        m_folder.reset();
    }

    static fake::FakeBackend& backend() { return *s_current->m_backend; }
    static TestHttpServer& http() { return *s_current->m_http; }
    static fake::FakeObjectStore& store() { return *s_current->m_store; }
    static const OslTestFolder& folder() { return *s_current->m_folder; }
    static QString database(const QString& user) { return folder().databasePath(user); }

private:
    std::unique_ptr<OslTestFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
    std::unique_ptr<TestHttpServer> m_http;
    std::unique_ptr<fake::FakeObjectStore> m_store;
    static inline AppDataEnvironment* s_current = nullptr;
};
