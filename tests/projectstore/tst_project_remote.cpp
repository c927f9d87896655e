// The project storager against the fake backend and the HTTP test server:
// every command as the backend decoded it, and what refusals, time-outs and
// acceptances leave in the database file.
#include "ProjectTestEnvironment.h"

#include "ContactBook.h"

#include "details/ProjectMemberTable.h"
#include "details/SharedSession.h"

#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <functional>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

// The fake backend and the HTTP server belong to the global environment and outlive each test.
fake::FakeBackend& backend() { return ProjectTestEnvironment::backend(); }
TestHttpServer& http() { return ProjectTestEnvironment::http(); }

constexpr int kMar1Midnight = 1456761600;  // 2016-03-01 00:00 local time

// The phone is "139" followed by the uin, so uin "00123" gives "13900123"; the job defaults to
// "监理".
ProjectMember member(const QString& uin, const QString& name, const QString& job = QStringLiteral("监理"))
{
    ProjectMember m;
    m.uin = uin;
    m.name = name;
    m.phone = QStringLiteral("139") + uin;
    m.jobType = job;
    return m;
}

// One decoded member entry: "uin|name|phone|job|join content".
QStringList memberEntries(const pb_req_t_req& request)
{
    QStringList entries;
    for (const pb_req_t_user& user : request.f_prj_member()) {
        // The uin is formatted as a number, so "00123" shows as "123"; an absent join content
        // shows as "-".
        entries << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(user.f_uin())
                       .arg(QString::fromStdString(user.f_name()), QString::fromStdString(user.f_phone()),
                            QString::fromStdString(user.f_job_type()),
                            user.has_f_join_content() ? QString::fromStdString(user.f_join_content())
                                                      : QStringLiteral("-"));
    }
    return entries;
}

QList<int> intArgs(const pb_req_t_req& request)
{
    // The request's integer arguments, in the order they were sent.
    return QList<int>(request.f_i_args().begin(), request.f_i_args().end());
}

// Projects as the backend sends them.
pb_prj_t_info serverProject(const char* id, const char* name, int addTime)
{
    pb_prj_t_info info;
    info.set_f_prj_id(id);
    info.set_f_prj_name(name);
    info.set_f_add_time(addTime);
    // Every project from the backend carries a float floor area of 1.5.
    info.set_f_float_floor_area(1.5f);
    return info;
}

class ProjectRemoteTest : public ::testing::Test
{
protected:
    // Clears the backend and the HTTP log after initialising, so requests made during
    // initialisation are not counted by the test.
    void signIn(const QString& user, ProgramState state = ProgramOnline)
    {
        m_user = user;
        ASSERT_TRUE(ProjectManager::initialize(user, state));
        backend().clear();
        http().clearRequests();
    }

    // The fake backend is shared by all tests, so every canned reply set in this file is reset to
    // the default, and the HTTP handler is removed.
    void TearDown() override
    {
        backend().setDefaultReply(fake::Reply());
        for (int command : {CmdUserData, CmdCreateProject, CmdApplyJoin, CmdProjectDetails, CmdAddMembers,
                            CmdRemoveMembers, CmdProjectMembers, CmdExitProject, CmdUpdateProject,
                            CmdChangeMemberJobs, CmdSaveMilestones})
            backend().setReply(command, fake::Reply());
        http().setHandler(nullptr);
    }

    // Reads the signed-in user's database file, one string per row with the columns joined by "|".
    QStringList rows(const QString& sql) const { return sqliteRows(ProjectTestEnvironment::database(m_user), sql); }
    QStringList projectRows() const
    {
        return rows(QStringLiteral("select project_id, f_prj_name from tb_projects order by project_id"));
    }

    // Stores a project locally, as the synchronisation would.
    void storeLocally(const QString& id, const QString& name)
    {
        // Writes through the local store, so nothing is sent to the backend.
        ASSERT_TRUE(localProjects()->create(placedProject(id, name).get()));
    }

    // The address book of the signed-in user, with a record of that user.
    void signInToTheAddressBook(bool withOwnRecord)
    {
        ASSERT_TRUE(ContactBook::initialize(m_user, ProgramOnline));
        if (withOwnRecord) {
            // An insert returns no rows, so success shows as an empty list.
            ASSERT_EQ(rows(QStringLiteral("insert into tb_users (f_uin, f_name, f_phone) values ('%1', '赵六', "
                                          "'13700000000')")
                               .arg(m_user)),
                      QStringList());
            ASSERT_TRUE(ContactBook::initialize(m_user, ProgramOnline));
        }
        // Cleared so that requests from the address book do not count towards the test's commands.
        backend().clear();
    }

    // Chooses which database file rows() reads.
    QString m_user;
};

// One storager call with the command it must send and the decoded request parts it must produce.
struct CommandCase
{
    const char* what;
    int command;
    std::function<bool()> call;
    // String arguments as the backend decoded them.
    QStringList args;
    QList<int> intArgs;
    // Member entries in the memberEntries form.
    QStringList members;
    QStringList milestones;  // "seconds|event"
    // Whether the request carries a project part.
    bool projectPart;
};

TEST_F(ProjectRemoteTest, EveryCommandCarriesItsArgumentsAndParts)
{
    signIn(QStringLiteral("60001"));
    // applyJoin needs the signed-in user's own record in the address book, and its entry shows
    // that user's name and phone.
    signInToTheAddressBook(true);
    pb_clt_t_user createdReply;
    *createdReply.mutable_f_prj_details()->mutable_f_info() = serverProject("SRV-0", "工程", kMar1Midnight);
    // Without a reply that names a project, create would fail.
    backend().setReply(CmdCreateProject, fake::Reply::message(createdReply));
    IPrjDataStorager* projects = projectStorager();
    // One uin with leading zeros and one above the signed 32-bit range, to show how each travels.
    const QList<ProjectMember> members{member("00123", QStringLiteral("孙七"), QStringLiteral("安全员")),
                                       member("3000000000", QStringLiteral("周八"))};
    const QStringList memberWire{QStringLiteral("123|孙七|13900123|安全员|-"),
                                 QStringLiteral("3000000000|周八|1393000000000|监理|-")};
    ProjectMilestone milestone;
    milestone.event = QStringLiteral("开工");
    milestone.date = PackedDate::fromDate(QDate(2016, 3, 1));
    ProjectMilestone noon = milestone;
    noon.event = QStringLiteral("验收");
    // Marker 1 shows on the wire as midnight plus 43200 seconds.
    noon.date.marker = 1;

    // Quotes and a semicolon must arrive unchanged as an argument.
    const QString hostile = QStringLiteral("P'\"; drop");
    ProjectList out;
    QList<ProjectMember> got;
    Owned<IProjectInfo> created = placedProject(QStringLiteral("local-id"));
    created->addMember(members[0]);
    created->addMember(members[1]);
    Owned<IProjectInfo> edited = placedProject(hostile);
    // The snapshot comes before the change to the city, so update sends only the city.
    edited->snapshot();
    edited->setCity(QStringLiteral("无锡"));
    Owned<IProjectInfo> filled = placedProject(QStringLiteral("F-1"));

    const CommandCase cases[] = {
        {"create", CmdCreateProject, [&] { return projects->create(created.get()); }, {}, {}, memberWire, {}, true},
        {"update", CmdUpdateProject, [&] { return projects->update(edited.get()); }, {hostile}, {}, {}, {}, true},
        {"getProject", CmdProjectDetails, [&] { return Owned<IProjectInfo>(projects->getProject(hostile)) != nullptr; },
         {hostile}, {}, {}, {}, false},
        {"fetchProject", CmdProjectDetails,
         [&] { return Owned<IProjectInfo>(projects->fetchProject("P-2")) != nullptr; },
         {"P-2"}, {}, {}, {}, false},
        {"fillProject", CmdProjectDetails, [&] { return projects->fillProject(filled.get()); }, {"F-1"}, {}, {}, {},
         false},
        {"recommended", CmdUserData, [&] { return projects->recommendedProjects(out); }, {"flag", "128"}, {}, {}, {},
         false},
        {"applyJoin", CmdApplyJoin, [&] { return projects->applyJoinProject("P-3", QStringLiteral("我是监理")); },
         {"P-3", QStringLiteral("我是监理")}, {}, {QStringLiteral("60001|赵六|13700000000||我是监理")}, {}, false},
        {"exit to a successor", CmdExitProject, [&] { return projects->exitProject("P-4", "20002"); }, {"P-4"},
         {20002}, {}, {}, false},
        {"exit as a member", CmdExitProject, [&] { return projects->exitProject("P-5", ""); }, {"P-5"}, {0}, {}, {},
         false},
        {"exit, no number", CmdExitProject, [&] { return projects->exitProject("P-6", "x1"); }, {"P-6"}, {0}, {}, {},
         false},
        {"removeMembers", CmdRemoveMembers, [&] { return projects->removeMembers("P-7", members); }, {"P-7"}, {},
         memberWire, {}, false},
        {"addMembers (jobs)", CmdChangeMemberJobs, [&] { return projects->addMembers("P-8", members); },
         {"P-8", QStringLiteral("施工员")}, {}, memberWire, {}, false},
        {"getMembers", CmdProjectMembers, [&] { return projects->getMembers("P-9", got); }, {"P-9"}, {}, {}, {}, false},
        {"modifyMembers (add)", CmdAddMembers, [&] { return projects->modifyMembers("P-10", members); }, {"P-10"}, {},
         memberWire, {}, false},
        {"saveMilestones", CmdSaveMilestones, [&] { return projects->saveMilestones("P-11", {milestone, noon}); },
         {"P-11"}, {}, {},
         {QStringLiteral("%1|开工").arg(kMar1Midnight), QStringLiteral("%1|验收").arg(kMar1Midnight + 43200)}, false},
    };
    // Keyed by command, so later cases for the same command overwrite earlier ones; only the
    // create and update entries are read afterwards.
    QMap<int, pb_req_t_req> decoded;
    // In the cases, exitProject sends a successor that is not a number as 0, like an empty one,
    // and addMembers and modifyMembers send the commands CmdChangeMemberJobs and CmdAddMembers.
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each call, so exactly one request of that command means this call sent it
        // once.
        backend().clear();
        EXPECT_TRUE(c.call());
        const QList<fake::Request> sent = backend().requests(c.command);
        ASSERT_EQ(sent.size(), 1);
        const pb_req_t_req& request = sent.first().message;
        decoded[c.command] = request;
        EXPECT_EQ(request.f_cmd(), c.command);
        EXPECT_EQ(sent.first().args(), c.args);
        EXPECT_EQ(intArgs(request), c.intArgs);
        EXPECT_EQ(memberEntries(request), c.members);
        QStringList milestones;
        for (const pb_req_t_milestore& entry : request.f_milestore())
            milestones << QStringLiteral("%1|%2").arg(entry.f_time()).arg(QString::fromStdString(entry.f_event()));
        EXPECT_EQ(milestones, c.milestones);
        EXPECT_EQ(request.has_f_project(), c.projectPart);
        // No command here carries a task part or attachments.
        EXPECT_FALSE(request.has_f_task());
        EXPECT_EQ(request.f_attch_size(), 0);
    }

    // The project parts: the whole project on creation, the change on update.
    const pb_req_t_project& whole = decoded[CmdCreateProject].f_project();
    EXPECT_EQ(whole.f_prj_name(), "工程");
    EXPECT_EQ(whole.f_province(), "江苏");
    EXPECT_EQ(whole.f_city(), "南京");
    EXPECT_EQ(whole.f_prj_address(), "江宁");
    EXPECT_TRUE(whole.has_f_float_floor_area());
    pb_req_t_project change;
    change.set_f_city("无锡");
    // The update's project part is exactly a request with only the changed city.
    EXPECT_EQ(decoded[CmdUpdateProject].f_project().SerializeAsString(), change.SerializeAsString());
}

TEST_F(ProjectRemoteTest, AnAcceptedProjectIsStoredWithTheBackendsIdAndDay)
{
    signIn(QStringLiteral("60002"));
    pb_clt_t_user reply;
    *reply.mutable_f_prj_details()->mutable_f_info() = serverProject("SRV-1", "服务器名", kMar1Midnight + 3600);
    backend().setReply(CmdCreateProject, fake::Reply::message(reply));

    Owned<IProjectInfo> project = placedProject(QStringLiteral("local"), QStringLiteral("本地名"));
    ASSERT_TRUE(projectStorager()->create(project.get()));
    // The caller's object takes the backend's id.
    EXPECT_EQ(project->projectId(), QStringLiteral("SRV-1"));
    // The row combines the backend's id, name and day, stored as a packed date with the hour
    // dropped, with the local city and owner.
    EXPECT_EQ(rows(QStringLiteral("select project_id, f_prj_name, f_add_time, f_city, owner from tb_projects")),
              QStringList{QStringLiteral("SRV-1|服务器名|%1|南京|10001")
                              .arg(PackedDate::fromDate(QDate(2016, 3, 1)).toInt())});
    ProjectList list;
    ASSERT_TRUE(projectStorager()->listProjects(list));
    ASSERT_EQ(list.ids(), QStringList{QStringLiteral("SRV-1")});
    EXPECT_EQ(list.first()->addTime(), PackedDate::fromDate(QDate(2016, 3, 1)));
    Owned<IProjectInfo> local(localProjects()->loadProject(QStringLiteral("SRV-1")));
    EXPECT_TRUE(local);

    // The backend accepts a project whose id is stored already: still true
    // (the backend has it), and the row that could not be written is reported.
    Owned<IProjectInfo> again = placedProject(QStringLiteral("local 2"));
    DebugLog log;
    // The same reply comes back, naming the id that is stored already.
    EXPECT_TRUE(projectStorager()->create(again.get()));
    // The stored row is left as it was.
    EXPECT_EQ(projectRows(), QStringList{QStringLiteral("SRV-1|服务器名")});
    EXPECT_TRUE(log.contains(QStringLiteral("create project SRV-1: stored by the backend, but not here")))
        << log.lines().join('\n').toStdString();
}

TEST_F(ProjectRemoteTest, AnAcceptanceThatNamesNoProjectIsAFailureThatChangesNothing)
{
    signIn(QStringLiteral("60015"));
    pb_clt_t_user withoutId;
    *withoutId.mutable_f_prj_details()->mutable_f_info() = serverProject("", "服务器名", kMar1Midnight);
    const struct
    {
        const char* what;
        fake::Reply reply;
    } cases[] = {
        {"an empty answer", fake::Reply()},
        {"a project without an id", fake::Reply::message(withoutId)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend().setReply(CmdCreateProject, c.reply);
        // Twice: a second project must not meet the first under an empty key.
        for (const char* id : {"{local-1}", "{local-2}"}) {
            Owned<IProjectInfo> project = placedProject(QString::fromLatin1(id), QStringLiteral("本地名"));
            // The floor area is set so that the check below also covers a column the reply would
            // have filled.
            project->setFloorArea(2.5f);
            const ostrel::ORMColumnMap entered = project->ormObject()->metaData();
            DebugLog log;
            EXPECT_FALSE(projectStorager()->create(project.get()));
            EXPECT_EQ(project->ormObject()->metaData(), entered) << "what the user entered stays";
            EXPECT_TRUE(log.contains(QStringLiteral("createProject failed , the answer names no project")));
        }
        // Neither answer stored a row.
        EXPECT_EQ(projectRows(), QStringList());
    }
    // Two answers times two projects: every attempt reached the backend before it failed.
    EXPECT_EQ(backend().requests(CmdCreateProject).size(), 4);
}

TEST_F(ProjectRemoteTest, ARefusedOrUnansweredCreationStoresNothing)
{
    signIn(QStringLiteral("60003"));
    // A reply code of 3 counts as a refusal.
    backend().setReply(CmdCreateProject, fake::Reply::code(3));
    Owned<IProjectInfo> project = placedProject(QStringLiteral("local"), QStringLiteral("本地名"));
    const ostrel::ORMColumnMap before = project->ormObject()->metaData();
    EXPECT_FALSE(projectStorager()->create(project.get()));
    // A refused creation leaves the caller's columns as the user entered them.
    EXPECT_EQ(project->ormObject()->metaData(), before);
    EXPECT_EQ(projectRows(), QStringList());

    // Silence sends no answer, so create has to give up on its own.
    backend().setReply(CmdCreateProject, fake::Reply::of(fake::Reply::Kind::Silence));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(projectStorager()->create(project.get()));
    // It waits at least four seconds before reporting failure.
    EXPECT_GE(timer.elapsed(), 4000);
    EXPECT_EQ(project->ormObject()->metaData(), before);
    EXPECT_EQ(projectRows(), QStringList());

    // A project without its place is refused before anything is sent.
    backend().clear();
    // Without the city, toPb throws, and create logs that and returns false.
    project->ormObject()->rMetaData().remove(QStringLiteral("f_city"));
    DebugLog log;
    EXPECT_FALSE(projectStorager()->create(project.get()));
    EXPECT_TRUE(log.contains(QStringLiteral("createProject failed , cann't find key")));
    EXPECT_TRUE(backend().requests(CmdCreateProject).isEmpty());
}

TEST_F(ProjectRemoteTest, OfflineACreatedProjectIsStoredLocallyOnly)
{
    signIn(QStringLiteral("60004"), ProgramOffline);
    Owned<IProjectInfo> project = placedProject(QStringLiteral("{offline}"), QStringLiteral("离线"));
    ASSERT_TRUE(projectStorager()->create(project.get()));
    // Offline the local id is kept, since no backend supplies one.
    EXPECT_EQ(project->projectId(), QStringLiteral("{offline}"));
    EXPECT_EQ(projectRows(), QStringList{QStringLiteral("{offline}|离线")});
    EXPECT_TRUE(backend().requests(CmdCreateProject).isEmpty());
}

TEST_F(ProjectRemoteTest, AnUpdateIsStoredOnlyWhenTheBackendAcceptedIt)
{
    signIn(QStringLiteral("60005"));
    storeLocally(QStringLiteral("P"), QStringLiteral("旧名"));
    Owned<IProjectInfo> project(localProjects()->loadProject(QStringLiteral("P")));
    ASSERT_TRUE(project);
    project->snapshot();
    project->setName(QStringLiteral("新名"));

    // A reply code of 2 is a refusal, so the stored name stays the old one.
    backend().setReply(CmdUpdateProject, fake::Reply::code(2));
    EXPECT_FALSE(projectStorager()->update(project.get()));
    EXPECT_EQ(projectRows(), QStringList{QStringLiteral("P|旧名")});

    // A default reply counts as acceptance.
    backend().setReply(CmdUpdateProject, fake::Reply());
    EXPECT_TRUE(projectStorager()->update(project.get()));
    EXPECT_EQ(projectRows(), QStringList{QStringLiteral("P|新名")});
    // The refused attempt did not stop the second one from being sent.
    EXPECT_EQ(backend().requests(CmdUpdateProject).size(), 2);
}

TEST_F(ProjectRemoteTest, AnUpdateWithNothingToSendSendsNothing)
{
    signIn(QStringLiteral("60006"));
    storeLocally(QStringLiteral("P"), QStringLiteral("名"));
    Owned<IProjectInfo> project(localProjects()->loadProject(QStringLiteral("P")));
    ASSERT_TRUE(project);
    project->snapshot();
    // Nothing changed since the snapshot: true, and nothing is sent.
    EXPECT_TRUE(projectStorager()->update(project.get()));
    project->setMemberCount(12);  // no field of the request
    EXPECT_TRUE(projectStorager()->update(project.get()));
    EXPECT_TRUE(backend().requests(CmdUpdateProject).isEmpty());
    // A change that has no request field is still written to the local table, without asking the
    // backend.
    EXPECT_EQ(rows(QStringLiteral("select f_member_count from tb_projects")), QStringList{QStringLiteral("12")});
}

TEST_F(ProjectRemoteTest, LeavingAProjectRemovesOnlyItsRowAndOnlyWhenAccepted)
{
    signIn(QStringLiteral("60007"));
    storeLocally(QStringLiteral("A"), QStringLiteral("甲"));
    storeLocally(QStringLiteral("B"), QStringLiteral("乙"));

    // A reply code of 5 is a refusal, and both rows stay.
    backend().setReply(CmdExitProject, fake::Reply::code(5));
    EXPECT_FALSE(projectStorager()->exitProject(QStringLiteral("A"), QString()));
    EXPECT_EQ(projectRows(), QStringList({"A|甲", "B|乙"}));

    backend().setReply(CmdExitProject, fake::Reply());
    EXPECT_TRUE(projectStorager()->exitProject(QStringLiteral("A"), QString()));
    EXPECT_EQ(projectRows(), QStringList{QStringLiteral("B|乙")});
    ProjectList list;
    ASSERT_TRUE(projectStorager()->listProjects(list));
    // The project list read back reflects the removed row.
    EXPECT_EQ(list.ids(), QStringList{QStringLiteral("B")});
}

TEST_F(ProjectRemoteTest, RemovedMembersLeaveTheirRowsOfThatProjectOnly)
{
    signIn(QStringLiteral("60008"));
    // Writes member rows straight into the shared database session, without the backend.
    ProjectMemberTable table(sharedSession().get());
    table.save(QStringLiteral("A"), {member("1", "a"), member("2", "b")});
    // The same uins in two projects, to show that removal only touches the named project.
    table.save(QStringLiteral("B"), {member("1", "a"), member("2", "b")});
    const QString memberRows = QStringLiteral("select project_id, f_uin from tb_project_members "
                                              "order by project_id, f_uin");

    backend().setReply(CmdRemoveMembers, fake::Reply::code(4));
    EXPECT_FALSE(projectStorager()->removeMembers(QStringLiteral("A"), {member("1", "a")}));
    EXPECT_EQ(rows(memberRows), QStringList({"A|1", "A|2", "B|1", "B|2"}));

    backend().setReply(CmdRemoveMembers, fake::Reply());
    EXPECT_TRUE(projectStorager()->removeMembers(QStringLiteral("A"), {member("1", "a")}));
    // Only A's row for uin 1 is gone; B's row for the same uin is kept.
    EXPECT_EQ(rows(memberRows), QStringList({"A|2", "B|1", "B|2"}));
}

pb_clt_t_user detailsReply()
{
    pb_clt_t_user reply;
    pb_prj_t_details* details = reply.mutable_f_prj_details();
    *details->mutable_f_info() = serverProject("D-1", "详情", kMar1Midnight);
    // The city differs from the local row's, so a test can tell where the details came from.
    details->mutable_f_info()->set_f_city("常州");
    // The second milestone has time 0, which reads back as 1970-01-01.
    for (const auto& [time, event] : {std::pair<int, const char*>{kMar1Midnight, "开工"}, {0, "立项"}}) {
        pb_prj_t_milestore* milestone = details->add_f_milestore();
        milestone->set_f_time(time);
        milestone->set_f_event(event);
    }
    return reply;
}

QStringList milestoneTexts(IProjectInfo& project)
{
    QStringList texts;
    Iterator<ProjectMilestone>* walk = project.milestones();
    // Starts from current() because the iterator begins on the first milestone; next() gives null
    // after the last one.
    for (ProjectMilestone* m = walk->current(); m; m = walk->next())
        texts << QStringLiteral("%1 %2").arg(m->event, m->date.toDate().toString(Qt::ISODate));
    walk->release();
    return texts;
}

TEST_F(ProjectRemoteTest, ProjectDetailsComeFromTheBackendNotTheLocalTable)
{
    signIn(QStringLiteral("60009"));
    // A local row with a different name, to prove the details are not read from the table.
    storeLocally(QStringLiteral("D-1"), QStringLiteral("本地"));
    backend().setReply(CmdProjectDetails, fake::Reply::message(detailsReply()));

    Owned<IProjectInfo> got(projectStorager()->getProject(QStringLiteral("D-1")));
    Owned<IProjectInfo> fetched(projectStorager()->fetchProject(QStringLiteral("D-1")));
    ASSERT_TRUE(got && fetched);
    // getProject and fetchProject build the same columns from the same reply.
    EXPECT_EQ(got->ormObject()->metaData(), fetched->ormObject()->metaData());
    EXPECT_EQ(got->name(), QStringLiteral("详情"));
    EXPECT_EQ(got->city(), QStringLiteral("常州"));
    EXPECT_EQ(milestoneTexts(*got), QStringList({"开工 2016-03-01", "立项 1970-01-01"}));
    EXPECT_EQ(milestoneTexts(*fetched), milestoneTexts(*got));

    // Filling again appends the milestones once more.
    ASSERT_TRUE(projectStorager()->fillProject(got.get()));
    // Two milestones from the first fill plus two from this one give 4.
    EXPECT_EQ(milestoneTexts(*got).size(), 4);

    // A reply code of 1 is a refusal.
    backend().setReply(CmdProjectDetails, fake::Reply::code(1));
    DebugLog log;
    EXPECT_EQ(projectStorager()->getProject(QStringLiteral("D-1")), nullptr);
    EXPECT_FALSE(projectStorager()->fillProject(got.get()));
    EXPECT_TRUE(log.contains(QStringLiteral("fillMilestones failed !")));
    // The failed fill leaves the milestones already held untouched.
    EXPECT_EQ(milestoneTexts(*got).size(), 4);
}

TEST_F(ProjectRemoteTest, MembersAndRecommendationsAreAppendedInReplyOrder)
{
    signIn(QStringLiteral("60010"));
    pb_clt_t_user members;
    // The uids are 9 then 3, so the result shows reply order rather than sorted order.
    for (const auto& [uid, name] : {std::pair<int, const char*>{9, "九"}, {3, "三"}}) {
        pb_prj_t_user* user = members.add_f_prj_user();
        user->set_f_uid(uid);
        user->set_f_name(name);
        user->set_f_job_type("质量员");
    }
    backend().setReply(CmdProjectMembers, fake::Reply::message(members));
    // Starts with one member, so three afterwards proves the reply is appended to the list.
    QList<ProjectMember> got{member("1", "kept")};
    ASSERT_TRUE(projectStorager()->getMembers(QStringLiteral("P"), got));
    ASSERT_EQ(got.size(), 3);
    // The numeric uid becomes the member's uin text.
    EXPECT_EQ(got[1].uin, QStringLiteral("9"));
    EXPECT_EQ(got[2].name, QStringLiteral("三"));
    EXPECT_EQ(got[2].jobType, QStringLiteral("质量员"));

    pb_clt_t_user recommended;
    for (const char* id : {"R-2", "R-1"})
        *recommended.mutable_f_recommend_prj_list()->add_f_prjs()->mutable_f_info() = serverProject(id, "推荐", 0);
    backend().setReply(CmdUserData, fake::Reply::message(recommended));
    ProjectList projects;
    ASSERT_TRUE(projectStorager()->recommendedProjects(projects));
    // R-2 stays before R-1, as the reply sent them.
    EXPECT_EQ(projects.ids(), QStringList({"R-2", "R-1"}));
    // Recommended projects are only returned, not stored.
    EXPECT_EQ(projectRows(), QStringList());  // nothing stored

    backend().setReply(CmdProjectMembers, fake::Reply::code(9));
    backend().setReply(CmdUserData, fake::Reply::code(9));
    DebugLog log;
    EXPECT_FALSE(projectStorager()->getMembers(QStringLiteral("P"), got));
    EXPECT_TRUE(log.contains(QStringLiteral("getMembers failed !")));
    // A refusal appends nothing; the list keeps its three members.
    EXPECT_EQ(got.size(), 3);
    EXPECT_FALSE(projectStorager()->recommendedProjects(projects));
    // The recommendations from the earlier call are kept too.
    EXPECT_EQ(projects.size(), 2);
}

TEST_F(ProjectRemoteTest, JoiningNeedsTheSignedInUsersRecord)
{
    signIn(QStringLiteral("60011"));
    // The address book holds no record of the signed-in user.
    signInToTheAddressBook(false);
    DebugLog log;
    EXPECT_FALSE(projectStorager()->applyJoinProject(QStringLiteral("P"), QStringLiteral("加入")));
    EXPECT_TRUE(log.contains(QStringLiteral("user is null, applyJoinProject")));
    // Without that record, nothing is sent.
    EXPECT_TRUE(backend().requests(CmdApplyJoin).isEmpty());

    backend().setReply(CmdApplyJoin, fake::Reply::code(2));
    // With the record present, the request is sent; the refusal with code 2 makes the result
    // false.
    signInToTheAddressBook(true);
    EXPECT_FALSE(projectStorager()->applyJoinProject(QStringLiteral("P"), QStringLiteral("加入")));
    EXPECT_EQ(backend().requests(CmdApplyJoin).size(), 1);
}

TEST_F(ProjectRemoteTest, InitializingAgainLeavesOneClient)
{
    signIn(QStringLiteral("60012"));
    ASSERT_TRUE(ProjectManager::initialize(m_user, ProgramOnline));
    // Initialising twice more for the same user must not leave extra clients behind.
    ASSERT_TRUE(ProjectManager::initialize(m_user, ProgramOnline));
    backend().clear();
    QList<ProjectMember> got;
    EXPECT_TRUE(projectStorager()->getMembers(QStringLiteral("P"), got));
    // One call sends exactly one request.
    EXPECT_EQ(backend().requests(CmdProjectMembers).size(), 1);

    ProjectManager::unInitialize();
    // After un-initialising, the call fails without sending anything.
    EXPECT_FALSE(projectStorager()->getMembers(QStringLiteral("P"), got));  // closed
    EXPECT_EQ(backend().requests(CmdProjectMembers).size(), 1);
}

// Search replies by the HTTP API.
void answerSearch(const QByteArray& body, int status = 200)
{
    // Every request to the server gets this body and status; both are captured by value, so the
    // handler holds its own copies.
    http().setHandler([body, status](const TestHttpServer::Request&) {
        return TestHttpServer::Reply::json(body, status);
    });
}

TEST_F(ProjectRemoteTest, SearchAsksTheApiAndFillsProjectsFromTheReply)
{
    signIn(QStringLiteral("60013"));
    // The name contains markup, which must be kept as it was sent.
    const QJsonObject full{{"fPrjId", "S-1"},          {"fPrjName", "<font color=red>南</font>站"},
                           {"fPrjTypeId", 2},          {"fCity", "南京"},
                           {"fPrjAddress", "中山路"},  {"fProvince", "江苏"},
                           {"fJianZhuDanWei", "甲"},   {"fShiGongDanWei", "乙"},
                           {"fJianLiDanWei", "丙"},    {"fFenBaoDanWei", "丁"},
                           {"fMemberCount", 12}};
    QJsonArray list;
    list.append(full);
    list.append(QJsonObject{{"fPrjId", "S-2"}});
    // A count far beyond the list is a hint only.
    const QJsonObject data{{"count", 2000000000}, {"projectList", list}};
    const QJsonObject reply{{"success", true}, {"data", data}};
    answerSearch(QJsonDocument(reply).toJson());

    // Spaces, "&", "=", "#", "%20" and quotes must arrive as one keyword value, so the query must
    // be encoded and not built as raw text.
    const QString keyword = QStringLiteral("南 & type=1#%20'\"");
    ProjectList found;
    // Starts with one project, so the results are appended and found[1] is the first result.
    found.append(createNewProject(QStringLiteral("1")));
    ASSERT_TRUE(projectStorager()->searchProjects(keyword, found));
    ASSERT_EQ(found.size(), 3);
    IProjectInfo* first = found[1];
    EXPECT_EQ(first->projectId(), QStringLiteral("S-1"));
    EXPECT_EQ(first->name(), QStringLiteral("<font color=red>南</font>站"));
    EXPECT_EQ(first->prjType(), 2);
    EXPECT_EQ(first->city(), QStringLiteral("南京"));
    EXPECT_EQ(first->address(), QStringLiteral("中山路"));
    EXPECT_EQ(first->province(), QStringLiteral("江苏"));
    EXPECT_EQ(first->jianzhuDanwei() + first->shigongDanwei() + first->jianliDanwei() + first->fenbaoDanwei(),
              QStringLiteral("甲乙丙丁"));
    EXPECT_EQ(first->memberCount(), 12);
    // Absent keys are written too, empty or 0.
    const ostrel::ORMColumnMap& sparse = found[2]->ormObject()->metaData();
    // The reply for S-2 had only its id, yet the project has 11 columns.
    EXPECT_EQ(sparse.size(), 11);
    EXPECT_EQ(sparse.value(QStringLiteral("f_prj_name")), QVariant(QString()));
    EXPECT_EQ(sparse.value(QStringLiteral("f_member_count")), QVariant(0));

    ASSERT_EQ(http().requests().size(), 1);
    const TestHttpServer::Request request = http().requests().first();
    EXPECT_EQ(request.method, QByteArray("GET"));
    EXPECT_EQ(request.path(), QByteArray("/api/search/project"));
    EXPECT_EQ(TestHttpServer::Request::formValue(request.query(), QStringLiteral("keyword")), keyword);
    // The search is always sent with type 0.
    EXPECT_EQ(TestHttpServer::Request::formValue(request.query(), QStringLiteral("type")), QStringLiteral("0"));
    EXPECT_EQ(projectRows(), QStringList());  // nothing stored
}

TEST_F(ProjectRemoteTest, SearchFailsUnlessTheReplySaysSuccess)
{
    signIn(QStringLiteral("60014"));
    // Each reply body with its HTTP status and the result searchProjects must give.
    const struct {
        const char* what;
        QByteArray body;
        int status;
        bool result;
    } cases[] = {
        {"success false", R"({"success":false,"data":{"projectList":[{"fPrjId":"x"}]}})", 200, false},
        {"success missing", R"({"data":{"projectList":[{"fPrjId":"x"}]}})", 200, false},
        {"success as text", R"({"success":"true","data":{"projectList":[{"fPrjId":"x"}]}})", 200, false},
        {"no JSON", "<html>", 200, false},
        {"not found", "", 404, false},
        {"nothing found", R"({"success":true,"data":{"count":0,"projectList":[]}})", 200, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerSearch(c.body, c.status);
        ProjectList found;
        EXPECT_EQ(projectStorager()->searchProjects(QStringLiteral("x"), found), c.result);
        // A failed reply adds nothing, even when its list names a project.
        EXPECT_TRUE(found.isEmpty());
    }
}

} // namespace
