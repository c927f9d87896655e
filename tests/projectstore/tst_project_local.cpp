// The local side of the project data layer against a real SQLite user
// database: the local project store (entry ST_PROJECT_LOCAL, shared with the
// project storager) and the tables of a project's members, milestones and
// calendar entries. Rows are checked by reading the database file directly.
#include "ProjectTestEnvironment.h"
#include "ScopedEnvironment.h"

#include "details/ProjectCalendarTable.h"
#include "details/ProjectMemberTable.h"
#include "details/ProjectMilestoneTable.h"
#include "details/SharedSession.h"

#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

// Holds a quote, a closing parenthesis, a statement separator, an SQL comment marker and a double
// quote. Any text spliced into a statement rather than bound would change that statement, so the
// tests that use it as an id, a name, a description or a uin expect it stored and matched exactly
// as written.
const QString kHostile = QStringLiteral("x'); drop table tb_projects; --\"");

// Each test signs in with a user id of its own, so each one writes to a database of its own. The
// helpers then read that file directly, without going through the store.
class ProjectLocalTest : public ::testing::Test
{
protected:
    // m_user is set before initialize so that rows() and runSql() find this user's database file,
    // even for a test that fails while signing in.
    void signIn(const QString& user)
    {
        m_user = user;
        ASSERT_TRUE(ProjectManager::initialize(user, ProgramOnline));
    }

    // Each result row becomes one string, with its columns joined by '|' and SQL NULL shown as
    // "NULL", as the expected values below show (e.g. "北站|NULL").
    QStringList rows(const QString& sql) const { return sqliteRows(ProjectTestEnvironment::database(m_user), sql); }
    // Used for statements that return no rows (delete, drop, create trigger). A result that is not
    // empty fails the assertion, and the statement is printed with it.
    void runSql(const QString& sql) const { ASSERT_EQ(rows(sql), QStringList()) << sql.toStdString(); }

    QString m_user;
};

// Writes f_add_time into the ORM object as the packed form of the day. listProjects sorts on this
// column, so the day decides the order of the list.
Owned<IProjectInfo> projectAdded(const QString& id, const QDate& day)
{
    Owned<IProjectInfo> project = placedProject(id);
    project->ormObject()->setValue(QStringLiteral("f_add_time"), PackedDate::fromDate(day).toInt());
    return project;
}

TEST_F(ProjectLocalTest, CreateLoadUpdateAndRemoveARow)
{
    signIn(QStringLiteral("40001"));
    Owned<IProjectInfo> project = placedProject(QStringLiteral("P-1"), QStringLiteral("南站"));
    project->setFloorArea(2.25f);
    project->setPrjBegin(PackedDate::fromDate(QDate(2016, 3, 1)));
    project->addMember(ProjectMember());
    ASSERT_TRUE(localProjects()->create(project.get()));
    EXPECT_FALSE(localProjects()->create(project.get()));  // the id is taken
    // f_prj_begin is stored as the packed integer (4129159 for 2016-03-01, the same value the
    // milestone test expects). Creator and owner both read 10001, although the user signed in as
    // 40001.
    EXPECT_EQ(rows(QStringLiteral("select project_id, f_prj_name, f_prj_begin, f_floor_area, f_creater_uin, "
                                  "owner, state from tb_projects")),
              QStringList{QStringLiteral("P-1|南站|4129159|2.25|10001|10001|1")});

    Owned<IProjectInfo> loaded(localProjects()->loadProject(QStringLiteral("P-1")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), QStringLiteral("南站"));
    EXPECT_EQ(loaded->prjBegin(), PackedDate::fromDate(QDate(2016, 3, 1)));
    EXPECT_FLOAT_EQ(loaded->floorArea(), 2.25f);
    EXPECT_EQ(loaded->creatorUin(), QStringLiteral("10001"));
    EXPECT_FALSE(loaded->ormObject()->metaData().contains(QStringLiteral("owner")));  // not read back
    QList<ProjectMember> members;
    loaded->members(members);
    // The member added before create() does not come back through loadProject.
    EXPECT_TRUE(members.isEmpty());

    // The row afterwards holds what the record holds.
    loaded->setName(QStringLiteral("北站"));
    // Removing the key, rather than setting it to zero, makes update() write NULL. This shows that
    // update writes the record as it stands and does not merge it with the stored row.
    loaded->ormObject()->rMetaData().remove(QStringLiteral("f_prj_begin"));
    ASSERT_TRUE(localProjects()->update(loaded.get()));
    EXPECT_EQ(rows(QStringLiteral("select f_prj_name, f_prj_begin from tb_projects")),
              QStringList{QStringLiteral("北站|NULL")});

    EXPECT_TRUE(localProjects()->remove(loaded.get()));
    // After remove(), loadProject gives a null pointer, not an empty record.
    EXPECT_EQ(localProjects()->loadProject(QStringLiteral("P-1")), nullptr);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_projects")), QStringList{QStringLiteral("0")});
}

TEST_F(ProjectLocalTest, ACreatorAboveTheSignedRangeIsStoredWithItsDigits)
{
    signIn(QStringLiteral("40010"));
    pb_prj_t_info info;
    info.set_f_prj_id("P-1");
    // 3000000000 does not fit in qint32, so the field holds a negative value. The store is
    // expected to write it and read it back as the unsigned digits, not as the negative number.
    info.set_f_creater_uin(qint32(3000000000u));
    Owned<IProjectInfo> project(createProjectFromPb(info));
    localProjects()->saveList({project.get()});
    EXPECT_EQ(rows(QStringLiteral("select f_creater_uin from tb_projects")), QStringList{"3000000000"});
    Owned<IProjectInfo> loaded(localProjects()->loadProject(QStringLiteral("P-1")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->creatorUin(), QStringLiteral("3000000000"));
}

TEST_F(ProjectLocalTest, ListIsAppendedLatestAddedDayFirst)
{
    signIn(QStringLiteral("40002"));
    ProjectList list;
    // Listing an empty table still succeeds and leaves the list empty.
    EXPECT_TRUE(localProjects()->listProjects(list));
    EXPECT_TRUE(list.isEmpty());

    for (const auto& [id, day] : {std::pair<const char*, QDate>{"mid", QDate(2016, 2, 1)},
                                  {"new", QDate(2016, 12, 31)},
                                  {"old", QDate(2015, 12, 31)}}) {
        // The projects are inserted out of order (mid, new, old), so the expected order must come
        // from the add day and not from the order of insertion.
        ASSERT_TRUE(localProjects()->create(projectAdded(QString::fromLatin1(id), day).get()));
    }
    // listProjects appends to the list it is given, so a project already in it stays first, ahead
    // of the rows read.
    list.append(createNewProject(QStringLiteral("1")));
    const QString kept = list.first()->projectId();
    ASSERT_TRUE(localProjects()->listProjects(list));
    EXPECT_EQ(list.ids(), QStringList({kept, "new", "mid", "old"}));
    EXPECT_EQ(list.last()->addTime(), PackedDate::fromDate(QDate(2015, 12, 31)));
}

TEST_F(ProjectLocalTest, SaveListReplacesRowsWithTheSameKey)
{
    signIn(QStringLiteral("40003"));
    Owned<IProjectInfo> first = placedProject(QStringLiteral("A"), QStringLiteral("一"));
    Owned<IProjectInfo> second = placedProject(QStringLiteral("B"), QStringLiteral("二"));
    // saveList keys on project_id. The second call rewrites only A, and B keeps its name because
    // it is absent from that list.
    localProjects()->saveList({first.get(), second.get()});
    first->setName(QStringLiteral("改"));
    // The null entry and the empty list that follows must write nothing and must not fail.
    localProjects()->saveList({first.get(), nullptr});
    localProjects()->saveList({});
    EXPECT_EQ(rows(QStringLiteral("select project_id, f_prj_name from tb_projects order by project_id")),
              QStringList({"A|改", "B|二"}));
}

// A project from the backend with every field.
pb_prj_t_info serverProject(const std::string& id)
{
    // Sets every field, so the project serves both as the "full" case and as the base that the odd
    // cases change.
    pb_prj_t_info info;
    info.set_f_prj_id(id);
    info.set_f_prj_name("滨江花园二期");
    info.set_f_prj_type(3);
    info.set_f_province("浙江");
    info.set_f_city("杭州");
    info.set_f_prj_address("滨江区 1 号");
    info.set_f_float_floor_area(1234.5f);
    info.set_f_jianzhu_danwei("建设单位");
    info.set_f_shigong_danwei("施工单位");
    info.set_f_jianli_danwei("监理单位");
    info.set_f_fenbao_danwei("分包单位");
    info.set_f_member_count(12);
    info.set_f_creater_uin(10001);
    info.set_f_add_time(1456761600);
    info.set_f_prj_begin(1456761600);
    info.set_f_prj_end(1488297600);
    return info;
}

// Projects with every field, none, odd texts and times at the edges: the
// rows a list save writes of the projects made from them.
std::vector<pb_prj_t_info> oddServerProjects()
{
    std::vector<pb_prj_t_info> projects{serverProject("P-full")};
    pb_prj_t_info bare;
    bare.set_f_prj_id("P-bare");
    projects.push_back(bare);
    // Uses the text with SQL characters as an id, so the row order and key matching are also
    // tested with it.
    pb_prj_t_info texts = serverProject(kHostile.toStdString());
    // The length 7 keeps the embedded NUL: three UTF-8 bytes for 前, the NUL, then three bytes for
    // 后. Without the length, construction would stop at the NUL.
    texts.set_f_prj_name(std::string("前\0后", 7));
    // The city is not valid UTF-8, and the address below opens with the UTF-8 byte order mark.
    // Both must be written the same way by each of the two paths being compared.
    texts.set_f_city("\xff\xfe 坏");
    texts.set_f_prj_address("\xef\xbb\xbf" "开头");
    texts.set_f_creater_uin(-1);
    texts.set_f_float_floor_area(-0.1f);
    // Clearing a field leaves it unset on the wire rather than zero, so the comparison covers how
    // each path writes an absent value.
    texts.clear_f_prj_type();
    texts.clear_f_member_count();
    texts.clear_f_province();
    projects.push_back(texts);
    // Negative on the wire: the last 32-bit seconds, in 2038 and 2106;
    // Berlin's summer time begins between the last two.
    const std::pair<int, int> times[] = {{0, -1}, {int(0x80000000u), 2145916799}, {1711846799, 1711846800}};
    // The id comes from the begin value, e.g. "P-0", so each timed project gets a row of its own.
    for (const auto& [begin, end] : times) {
        pb_prj_t_info timed = serverProject("P-" + std::to_string(begin));
        timed.set_f_add_time(begin);
        timed.set_f_prj_begin(begin);
        timed.set_f_prj_end(end);
        projects.push_back(timed);
    }
    return projects;
}

TEST_F(ProjectLocalTest, ServerProjectsAreWrittenAsTheirProjectsWouldBe)
{
    signIn(QStringLiteral("40011"));
    const std::vector<pb_prj_t_info> projects = oddServerProjects();
    const google::protobuf::RepeatedPtrField<pb_prj_t_info> list(projects.begin(), projects.end());
    QStringList columns;
    // typeof and hex make the comparison check the storage class and the exact bytes of each
    // column. Text where an integer is expected, or one changed byte, then shows up as a
    // difference.
    for (const char* column : {"project_id", "f_prj_name", "f_add_time", "f_creater_uin", "f_prj_type", "f_province",
                               "f_city", "f_prj_address", "f_floor_area", "f_jianzhu_danwei", "f_shigong_danwei",
                               "f_fenbao_danwei", "f_jianli_danwei", "f_prj_end", "f_prj_begin", "f_member_count",
                               "owner", "state"})
        columns << QStringLiteral("typeof(%1) || hex(%1)").arg(QLatin1String(column));
    const QString everyColumn =
        QStringLiteral("select %1 from tb_projects order by project_id").arg(columns.join(QLatin1String(", ")));
    // Written over rows of the same ids with every field set and the
    // columns only a project made here has, which are replaced whole.
    const auto storedEarlier = [&] {
        // Both paths overwrite the same earlier rows, including owner and state. What the
        // overwrite does to columns the server project lacks is therefore compared too.
        runSql(QStringLiteral("delete from tb_projects"));
        ProjectList earlier;
        for (const pb_prj_t_info& info : projects) {
            earlier << createProjectFromPb(serverProject(info.f_prj_id()));
            earlier.last()->ormObject()->setValue(QStringLiteral("owner"), QStringLiteral("10001"));
            earlier.last()->ormObject()->setValue(QStringLiteral("state"), 1);
        }
        localProjects()->saveList(earlier);
    };
    // The caller's zone comes back however the loop ends: TZ as it was (or
    // unset), then read again.
    const auto callersZone = qScopeGuard([] { tzset(); });
    ScopedEnvironment zoneVariable("TZ", QByteArray());
    for (const char* zone : {"Asia/Shanghai", "Europe/Berlin"}) {
        // tzset() makes the C library read TZ again after the change. Without it, local-time
        // conversions would keep the zone they had before.
        qputenv("TZ", zone);
        tzset();
        storedEarlier();
        {
            ProjectList objects;
            for (const pb_prj_t_info& info : projects)
                objects << createProjectFromPb(info);
            // The reference: rows that saveList writes for the projects made from the protobufs
            // one by one. saveServerProjects must write exactly the same rows.
            localProjects()->saveList(objects);
        }
        const QStringList expected = rows(everyColumn);
        // One row per project must exist. Otherwise an expected list with missing rows could make
        // the later comparison pass without testing them.
        ASSERT_EQ(expected.size(), int(projects.size())) << zone;
        storedEarlier();
        projectStorager()->saveServerProjects(m_user, list);
        EXPECT_EQ(rows(everyColumn), expected) << zone;
    }
}

TEST_F(ProjectLocalTest, ServerProjectsAreWrittenAllOrNothing)
{
    signIn(QStringLiteral("40012"));
    localProjects()->saveList({Owned<IProjectInfo>(createProjectFromPb(serverProject("P-1"))).get()});
    // The trigger aborts only the insert of P-bad, which is third in the list. The rows before it
    // (P-1 renamed, P-2 added) must then be rolled back, not kept.
    runSql(QStringLiteral("create trigger refuse before insert on tb_projects when new.project_id = 'P-bad' "
                          "begin select raise(abort, 'refused'); end"));
    google::protobuf::RepeatedPtrField<pb_prj_t_info> list;
    for (const char* id : {"P-1", "P-2", "P-bad", "P-3"}) {
        *list.Add() = serverProject(id);
        list.rbegin()->set_f_prj_name("新名");
    }
    DebugLog log;
    projectStorager()->saveServerProjects(m_user, list);
    EXPECT_TRUE(log.contains(QStringLiteral("saveServerProjects failed")));
    EXPECT_EQ(rows(QStringLiteral("select project_id, f_prj_name from tb_projects order by project_id")),
              QStringList{"P-1|滨江花园二期"});

    // Nothing to write, nothing written; the list after the refusal is.
    projectStorager()->saveServerProjects(m_user, {});
    // Drops P-bad (index 2), so P-1, P-2 and P-3 remain, and this save must go through.
    list.DeleteSubrange(2, 1);
    projectStorager()->saveServerProjects(m_user, list);
    EXPECT_EQ(rows(QStringLiteral("select project_id, f_prj_name from tb_projects order by project_id")),
              QStringList({"P-1|新名", "P-2|新名", "P-3|新名"}));
}

TEST_F(ProjectLocalTest, RemoveProjectsDeletesOnlyTheListedIds)
{
    signIn(QStringLiteral("40004"));
    for (const QString& id : {QStringLiteral("A"), QStringLiteral("B"), kHostile})
        ASSERT_TRUE(localProjects()->create(placedProject(id).get()));
    // An empty id list deletes nothing.
    projectStorager()->removeProjects(m_user, {});
    // Ids are matched exactly: an unknown id is ignored, and the SQL text removes only its own
    // row, leaving B.
    projectStorager()->removeProjects(m_user, {QStringLiteral("A"), kHostile, QStringLiteral("unknown")});
    EXPECT_EQ(rows(QStringLiteral("select project_id from tb_projects")), QStringList{QStringLiteral("B")});
}

TEST_F(ProjectLocalTest, TextsReachTheDatabaseVerbatim)
{
    signIn(QStringLiteral("40005"));
    ASSERT_TRUE(localProjects()->create(placedProject(kHostile, kHostile).get()));
    Owned<IProjectInfo> loaded(localProjects()->loadProject(kHostile));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->name(), kHostile);
    // A count of one shows the table survived the text and holds just this row.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_projects")), QStringList{QStringLiteral("1")});
}

TEST_F(ProjectLocalTest, AFailedReadLeavesTheCallersListAsItWas)
{
    signIn(QStringLiteral("40006"));
    ASSERT_TRUE(localProjects()->create(placedProject(QStringLiteral("A")).get()));
    // With the table gone, every read and write below fails. The test checks how each call reports
    // that failure.
    runSql(QStringLiteral("drop table tb_projects"));

    ProjectList list;
    list.append(createNewProject(QStringLiteral("1")));
    EXPECT_FALSE(localProjects()->listProjects(list));
    // The failed listProjects neither clears the list nor appends to it.
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(localProjects()->loadProject(QStringLiteral("A")), nullptr);
    Owned<IProjectInfo> project = placedProject(QStringLiteral("B"));
    EXPECT_FALSE(localProjects()->create(project.get()));
    DebugLog log;
    localProjects()->saveList({project.get()});  // reported in the log, not thrown
    EXPECT_TRUE(log.contains(QStringLiteral("saveList failed")));
    // Called only to show that it returns without throwing when the table is missing.
    projectStorager()->removeProjects(m_user, {QStringLiteral("A")});
}

TEST_F(ProjectLocalTest, TheProjectStoragerAndTheLocalEntryShareOneStore)
{
    signIn(QStringLiteral("40007"));
    // Clears what the fake backend recorded before, so the check at the end sees only this test's
    // requests.
    ProjectTestEnvironment::backend().clear();
    Owned<IProjectInfo> project = placedProject(QStringLiteral("S"));
    // Written through the storager and read through the local entry, so the two must reach the
    // same table.
    projectStorager()->saveList({project.get()});
    Owned<IProjectInfo> loaded(localProjects()->loadProject(QStringLiteral("S")));
    ASSERT_TRUE(loaded);
    ProjectList list;
    ASSERT_TRUE(projectStorager()->listProjects(list));
    EXPECT_EQ(list.ids(), QStringList{QStringLiteral("S")});

    EXPECT_TRUE(projectStorager()->remove(loaded.get()));
    EXPECT_EQ(localProjects()->loadProject(QStringLiteral("S")), nullptr);
    for (const fake::Request& request : ProjectTestEnvironment::backend().requests())
        EXPECT_TRUE(request.isHeartbeat()) << "local operations send nothing, got " << request.command;
}

ProjectMember member(const QString& uin, const QString& name)
{
    ProjectMember m;
    m.uin = uin;
    m.name = name;
    // The phone is "138" followed by the uin, e.g. uin "3" gives "1383", which the member test
    // checks.
    m.phone = QStringLiteral("138") + uin;
    m.jobType = QStringLiteral("施工员");
    return m;
}

QStringList memberIds(IProjectInfo& project)
{
    QList<ProjectMember> members;
    project.members(members);
    QStringList ids;
    for (const ProjectMember& m : members)
        ids << m.uin;
    return ids;
}

TEST_F(ProjectLocalTest, MembersAreSavedAndLoadedPerProject)
{
    signIn(QStringLiteral("40008"));
    ProjectMemberTable table(sharedSession().get());
    // The members are saved unsorted (3, 1, 2). The load must return them in the order saved.
    table.save(QStringLiteral("P1"), {member("3", QStringLiteral("王五")), member("1", kHostile), member("2", "b")});
    table.save(QStringLiteral("P2"), {member("9", "c")});

    Owned<IProjectInfo> project = placedProject(QStringLiteral("P1"));
    project->addMember(member("old", "x"));
    // load() replaces the project's list, so the member "old" added before is gone afterwards.
    table.load(*project);
    EXPECT_EQ(memberIds(*project), QStringList({"3", "1", "2"}));
    QList<ProjectMember> members;
    project->members(members);
    EXPECT_EQ(members[0].name, QStringLiteral("王五"));
    EXPECT_EQ(members[0].phone, QStringLiteral("1383"));
    EXPECT_EQ(members[0].jobType, QStringLiteral("施工员"));
    EXPECT_EQ(members[1].name, kHostile);

    // Each save replaces only that project's rows. The empty save below deletes P1's rows and
    // leaves P2 alone.
    table.save(QStringLiteral("P1"), {member("4", "d")});
    table.load(*project);
    EXPECT_EQ(memberIds(*project), QStringList{QStringLiteral("4")});
    table.save(QStringLiteral("P1"), {});
    table.load(*project);
    EXPECT_TRUE(memberIds(*project).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select project_id, f_uin from tb_project_members")),
              QStringList{QStringLiteral("P2|9")});
}

TEST_F(ProjectLocalTest, RemovingMembersTouchesThatProjectOnly)
{
    signIn(QStringLiteral("40009"));
    ProjectMemberTable table(sharedSession().get());
    table.save(QStringLiteral("P1"), {member("1", "a"), member("2", "b"), member("3", "c")});
    table.save(QStringLiteral("P2"), {member("1", "a"), member("3", "c")});
    // Removal matches on uin within P1: "1" goes although its name differs, and P2's rows with the
    // same uins stay.
    table.remove({member("1", "other name"), member("3", "c"), member(kHostile, "h")}, QStringLiteral("P1"));
    // An empty list removes nothing.
    table.remove({}, QStringLiteral("P2"));
    EXPECT_EQ(rows(QStringLiteral("select project_id, f_uin from tb_project_members order by project_id, f_uin")),
              QStringList({"P1|2", "P2|1", "P2|3"}));

    runSql(QStringLiteral("drop table tb_project_members"));
    DebugLog log;
    table.remove({member("2", "b")}, QStringLiteral("P1"));
    // The expected log text includes the space before the comma.
    EXPECT_TRUE(log.contains(QStringLiteral("delMember failed , ")));
}

TEST_F(ProjectLocalTest, AFailedMemberReadKeepsTheList)
{
    signIn(QStringLiteral("40010"));
    ProjectMemberTable table(sharedSession().get());
    Owned<IProjectInfo> project = placedProject(QStringLiteral("P1"));
    project->addMember(member("7", "kept"));
    // Reading no rows empties the list that the project held.
    table.load(*project);  // no rows: an empty list
    EXPECT_TRUE(memberIds(*project).isEmpty());

    project->addMember(member("7", "kept"));
    runSql(QStringLiteral("drop table tb_project_members"));
    table.load(*project);
    // A failed read, by contrast, keeps the list as it was.
    EXPECT_EQ(memberIds(*project), QStringList{QStringLiteral("7")});
}

// Counts how often it is released.
template <class T>
class CountedIterator : public IteratorImpl<std::vector<T>>
{
public:
    CountedIterator(std::vector<T>& values, int* released) : IteratorImpl<std::vector<T>>(values), m_released(released)
    {
    }
    // Counts the call and then lets the base class do its release. The counter must outlive the
    // iterator, since a save may release it at any point.
    void release() override
    {
        ++*m_released;
        IteratorImpl<std::vector<T>>::release();
    }

private:
    int* m_released;
};

ProjectMilestone milestone(const char* event, const QDate& day)
{
    ProjectMilestone m;
    m.event = QString::fromUtf8(event);
    m.date = PackedDate::fromDate(day);
    return m;
}

TEST_F(ProjectLocalTest, MilestonesAndCalendarEntriesRoundTrip)
{
    signIn(QStringLiteral("40011"));
    ProjectMilestoneTable milestones(sharedSession().get());
    ProjectCalendarTable calendars(sharedSession().get());
    std::vector<ProjectMilestone> events{milestone("开工", QDate(2016, 3, 1)), milestone("封顶", QDate(2016, 9, 1))};
    ProjectCalendarInfo entry;
    entry.desc = kHostile;
    entry.begin = PackedDate::fromDate(QDate(2016, 3, 1));
    // Packed values are compared only with each other, so the test never depends on what the
    // offset stands for.
    entry.end = PackedDate::fromInt(PackedDate::fromDate(QDate(2016, 3, 5)).toInt() - 2);  // a noon mark
    std::vector<ProjectCalendarInfo> entries{entry};

    int released = 0;
    milestones.save(QStringLiteral("P1"), new CountedIterator<ProjectMilestone>(events, &released));
    calendars.save(QStringLiteral("P1"), new CountedIterator<ProjectCalendarInfo>(entries, &released));
    // Each save released the iterator it was given exactly once.
    EXPECT_EQ(released, 2);
    // The column name proejct_event is spelled as the table has it.
    EXPECT_EQ(rows(QStringLiteral("select proejct_event, end_date from tb_project_milestones")),
              QStringList({"开工|4129159", "封顶|4129927"}));

    Owned<IProjectInfo> project = placedProject(QStringLiteral("P1"));
    milestones.load(*project);
    calendars.load(*project);
    Iterator<ProjectMilestone>* loaded = project->milestones();
    ASSERT_FALSE(loaded->isEnd());
    EXPECT_EQ(*loaded->current(), events[0]);
    EXPECT_EQ(*loaded->next(), events[1]);
    // next() past the last milestone gives null. The caller then releases the iterator itself.
    EXPECT_EQ(loaded->next(), nullptr);
    loaded->release();
    Iterator<ProjectCalendarInfo>* loadedEntries = project->calendars();
    ASSERT_NE(loadedEntries->current(), nullptr);
    EXPECT_EQ(loadedEntries->current()->desc, kHostile);
    EXPECT_EQ(loadedEntries->current()->begin, entry.begin);
    EXPECT_EQ(loadedEntries->current()->end, entry.end);
    loadedEntries->release();

    // Saving nothing deletes the project's rows.
    std::vector<ProjectMilestone> none;
    milestones.save(QStringLiteral("P1"), new CountedIterator<ProjectMilestone>(none, &released));
    // A null iterator is accepted and clears the project's calendar rows, just as the empty one
    // does for milestones.
    calendars.save(QStringLiteral("P1"), nullptr);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_project_milestones")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_project_calendars")), QStringList{QStringLiteral("0")});
}

TEST_F(ProjectLocalTest, ASaveThatThrowsStillReleasesItsIterator)
{
    signIn(QStringLiteral("40012"));
    // Without the table the save throws, and the count below shows the iterator was still released
    // once.
    runSql(QStringLiteral("drop table tb_project_milestones"));
    ProjectMilestoneTable milestones(sharedSession().get());
    std::vector<ProjectMilestone> events{milestone("a", QDate(2016, 3, 1))};
    int released = 0;
    EXPECT_THROW(milestones.save(QStringLiteral("P1"), new CountedIterator<ProjectMilestone>(events, &released)),
                 std::exception);
    EXPECT_EQ(released, 1);
}

TEST_F(ProjectLocalTest, TwoThreadsWriteThroughTheSharedConnection)
{
    signIn(QStringLiteral("40013"));
    const int batches = 30;
    const int perBatch = 20;
    // Every batch writes 20 new ids with a prefix, batch and index of their own. No write replaces
    // another, so the final count is 2 × 30 × 20 = 1200.
    auto writer = [&](const QString& prefix) {
        for (int batch = 0; batch < batches; ++batch) {
            std::vector<Owned<IProjectInfo>> projects;
            QList<IProjectInfo*> list;
            for (int i = 0; i < perBatch; ++i) {
                projects.push_back(placedProject(QStringLiteral("%1-%2-%3").arg(prefix).arg(batch).arg(i)));
                list.append(projects.back().get());
            }
            localProjects()->saveList(list);
        }
    };
    // One writer runs on a second thread and the other on the test thread, while a third thread
    // lists projects through the storager at the same time.
    std::thread dataStore(writer, QStringLiteral("sync"));
    std::atomic<int> reads{0};
    std::thread reader([&] {
        for (int i = 0; i < 50; ++i) {
            ProjectList list;
            if (projectStorager()->listProjects(list))
                ++reads;
        }
    });
    writer(QStringLiteral("ui"));
    dataStore.join();
    reader.join();
    // Every one of the 50 reads must succeed while the writers run.
    EXPECT_EQ(reads.load(), 50);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_projects")),
              QStringList{QString::number(2 * batches * perBatch)});
}

} // namespace
