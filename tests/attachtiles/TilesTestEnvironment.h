#pragma once

// One program folder for a whole test program, with the test HTTP server as
// the cloud file service's content host and bucket (the service reads their
// addresses once per process), and the temporary location inside the folder.
#include "ContentHost.h"
#include "FakeBackend.h"
#include "QtPrinters.h"
#include "ScopedTempLocation.h"
#include "TempProgramFolder.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

namespace tilestest {

class TilesTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_backend = std::make_unique<fake::FakeBackend>();
        m_http = std::make_unique<TestHttpServer>();
        ASSERT_TRUE(m_folder->isValid() && m_backend->start() && m_http->isListening());
        ASSERT_TRUE(m_backend->writeClientConfig(m_folder->path()));
        ASSERT_TRUE(contenthost::useServer(*m_folder, *m_http));
        ASSERT_TRUE(QDir().mkpath(m_folder->filePath(QStringLiteral("tmp"))));
        m_temp = std::make_unique<ScopedTempLocation>(m_folder->filePath(QStringLiteral("tmp")));
        s_current = this;
        m_http->setHandler([](const TestHttpServer::Request& request) { return s_current->m_routes.answer(request); });
    }

    void TearDown() override
    {
        m_temp.reset();
        m_http.reset();
        m_backend.reset();
        m_folder.reset();
    }

    static TestHttpServer& http() { return *s_current->m_http; }
    static TempProgramFolder& folder() { return *s_current->m_folder; }

    // Requests whose path ends with ending get reply (the longest ending wins).
    static void serve(const QByteArray& ending, const TestHttpServer::Reply& reply)
    {
        s_current->m_routes.serve(ending, reply);
    }
    static void clearRoutes() { s_current->m_routes.clear(); }

private:

    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
    std::unique_ptr<TestHttpServer> m_http;
    std::unique_ptr<ScopedTempLocation> m_temp;
    contenthost::Routes m_routes;
    static inline TilesTestEnvironment* s_current = nullptr;
};

} // namespace tilestest
