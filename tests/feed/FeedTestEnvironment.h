#pragma once

// One fake backend and one program folder for a whole feed test program (the
// transport is one per process). The backend serves the sample project's
// groups and generated pages of any size; the temporary location points into
// the program folder, so downloads stay in the test's own scratch space.
#include "ContentHost.h"
#include "FakeBackend.h"
#include "FeedSamples.h"
#include "QtPrinters.h"
#include "ScopedTempLocation.h"
#include "OslTestFolder.h"
#include "ProjectManager.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace feedtest {

// What the fake backend answers about the feed group of every project.
struct GroupState
{
    int latest = 75;
    int initial = 0;
};

class FeedTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        s_current = this;
        m_folder = std::make_unique<OslTestFolder>();
        ASSERT_TRUE(m_folder->isReady()) << "the build has no SQLite driver or database template";
        m_backend = std::make_unique<fake::FakeBackend>();
        m_http = std::make_unique<TestHttpServer>();
        ASSERT_TRUE(m_backend->start() && m_http->isListening());
        ASSERT_TRUE(m_backend->writeClientConfig(folder().path()));
        ASSERT_TRUE(contenthost::useServer(folder(), *m_http));
        m_http->setHandler([](const TestHttpServer::Request& request) { return s_current->m_routes.answer(request); });
        ASSERT_TRUE(QDir().mkpath(folder().filePath(QStringLiteral("tmp"))));
        m_temp = std::make_unique<ScopedTempLocation>(folder().filePath(QStringLiteral("tmp")));
        serveGroups();
    }

    void TearDown() override
    {
        ProjectManager::unInitialize();
        m_temp.reset();
        m_http.reset();
        m_backend.reset();
        m_folder.reset();
    }

    static fake::FakeBackend& backend() { return *s_current->m_backend; }
    // The program folder, with the database driver and the user database template.
    static const TempProgramFolder& folder() { return s_current->m_folder->folder(); }
    // The content host and bucket of the cloud file service.
    static TestHttpServer& http() { return *s_current->m_http; }
    static contenthost::Routes& routes() { return s_current->m_routes; }

    static void setGroup(int latest, int initial = 0)
    {
        QMutexLocker lock(&s_current->m_lock);
        s_current->m_group = {latest, initial};
    }
    static GroupState group()
    {
        QMutexLocker lock(&s_current->m_lock);
        return s_current->m_group;
    }
    // Group answers are held back while false (no group information comes).
    static void answerGroups(bool answer) { s_current->m_answerGroups = answer; }

    // The standing answers: the feed group "<project>_77" with the current
    // bounds, the related-to-me group of the user, and generated pages.
    static void serveGroups()
    {
        backend().setHandler([](const fake::Request& request) {
            const GroupState state = group();
            const QStringList args = request.args();
            if (request.command == CmdProjectGroups && !args.isEmpty()) {
                if (!s_current->m_answerGroups)
                    return fake::Reply::of(fake::Reply::Kind::Silence);
                return fake::Reply::message(
                    feedsamples::groupInfo(args.constFirst() + QStringLiteral("_77"), state.latest, state.initial));
            }
            if (request.command == CmdRelatedGroup && args.size() >= 2) {
                if (!s_current->m_answerGroups)
                    return fake::Reply::of(fake::Reply::Kind::Silence);
                pb_clt_t_user reply;
                pb_clt_t_group_item* info = reply.mutable_f_im_group_details()->mutable_f_group_info();
                info->set_f_group_id(args.at(1).toStdString());
                info->set_f_group_type(4);
                info->set_f_seq(state.latest);
                info->set_f_init_seqid(state.initial);
                return fake::Reply::message(reply);
            }
            if (request.command == CmdGroupMessages && request.message.f_i_args_size() >= 2 && !args.isEmpty()) {
                return fake::Reply::message(feedsamples::generatedPage(args.constFirst(), request.message.f_i_args(0),
                                                                       request.message.f_i_args(1), state.latest,
                                                                       state.initial));
            }
            return fake::Reply::code(0);
        });
    }

private:
    std::unique_ptr<OslTestFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
    std::unique_ptr<TestHttpServer> m_http;
    contenthost::Routes m_routes;
    std::unique_ptr<ScopedTempLocation> m_temp;
    QMutex m_lock;
    GroupState m_group;
    std::atomic<bool> m_answerGroups{true};
    static inline FeedTestEnvironment* s_current = nullptr;
};


// The integer arguments of the page requests the backend received.
inline QList<QPair<int, int>> pageRequests()
{
    QList<QPair<int, int>> pages;
    for (const fake::Request& request : FeedTestEnvironment::backend().requests(CmdGroupMessages))
        pages << qMakePair(int(request.message.f_i_args(0)), int(request.message.f_i_args(1)));
    return pages;
}

} // namespace feedtest
