#pragma once

// One program folder (SQLite driver, user database template, backend and API
// addresses), one fake backend and one HTTP server for a whole test program:
// the project data layer, its shared connection and the transport are one per
// process, and the API address is read once. Each test signs in
// as a user of its own, so it starts from a fresh copy of the template.
#include "FakeBackend.h"
#include "OslTestFolder.h"
#include "TestHttpServer.h"

#include "IPrjDataStorager.h"
#include "ProjectManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failure messages for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

template <class T>
using Owned = std::unique_ptr<T, IBaseReleaser>;

class ProjectTestEnvironment : public ::testing::Environment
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
        const QJsonObject api{{"api", m_http->url(QStringLiteral("/api/"))}};
        ASSERT_TRUE(m_backend->writeClientConfig(m_folder->folder().path(), 7, api));
        s_current = this;
    }

    // The folder and the HTTP server go while the program still runs (the
    // server's thread needs the application to end cleanly); the backend stays
    // to the end, the transport may still be connected to it.
    void TearDown() override
    {
        ProjectManager::unInitialize();
        m_folder.reset();
        m_http.reset();
    }

    static fake::FakeBackend& backend() { return *s_current->m_backend; }
    static TestHttpServer& http() { return *s_current->m_http; }
    static const OslTestFolder& folder() { return *s_current->m_folder; }
    static QString database(const QString& user) { return folder().databasePath(user); }

private:
    std::unique_ptr<OslTestFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
    std::unique_ptr<TestHttpServer> m_http;
    static inline ProjectTestEnvironment* s_current = nullptr;
};

// The storagers of the project kinds.
inline IPrjDataStorager* projectStorager()
{
    return ProjectManager::storager<IPrjDataStorager>(ST_PROJECT);
}

inline PrjLocalDataStorager* localProjects()
{
    return ProjectManager::storager<PrjLocalDataStorager>(ST_PROJECT_LOCAL);
}

// A project with the columns a project to be created must hold.
inline Owned<IProjectInfo> placedProject(const QString& id, const QString& name = QStringLiteral("工程"))
{
    Owned<IProjectInfo> project(createNewProject(QStringLiteral("10001")));
    project->ormObject()->setValue(QStringLiteral("project_id"), id);
    project->setName(name);
    project->setProvince(QStringLiteral("江苏"));
    project->setCity(QStringLiteral("南京"));
    project->setAddress(QStringLiteral("江宁"));
    return project;
}

// Releases every project of a list when it goes.
class ProjectList : public QList<IProjectInfo*>
{
public:
    ProjectList() = default;
    ProjectList(const ProjectList&) = delete;
    ProjectList& operator=(const ProjectList&) = delete;
    ~ProjectList()
    {
        for (IProjectInfo* project : *this)
            project->release();
    }

    QStringList ids() const
    {
        QStringList result;
        for (IProjectInfo* project : *this)
            result << project->projectId();
        return result;
    }
};
