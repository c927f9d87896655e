// The merge commands against real user databases: what a server list leaves
// in tb_users and tb_projects, key by key, and what a failing row undoes.
#include "SyncTestEnvironment.h"

#include "details/MergeProjectCommand.h"
#include "details/MergeTasksCommand.h"
#include "details/MergeUserInfoCommand.h"
#include "details/UpdateMyselfCommand.h"

#include "ORMSession.h"
#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the merge commands directly on the test thread against a freshly signed-in user's database
// and checks what each leaves, row by row. Every case signs in a user of its own, seeds tb_users,
// tb_projects or tb_project_tasks through SQL, builds the server list as protobuf messages and
// executes the command on the fixture's ORMSession. Tables are read back as sorted "a|b|c"
// strings, so one EXPECT_EQ compares a whole table. The registered global environment supplies
// signIn and userRows, which the fixture uses to reach each user's database.
auto* const environment = ::testing::AddGlobalTestEnvironment(new SyncTestEnvironment);

// Passed to MergeUserInfoCommand as the user's own uin; the friend cases seed their own row under
// this uin and expect it to survive when the server list leaves it out.
constexpr std::uint32_t kOwnUin = 10001;

// "uin|name|phone" to a friend as the backend sends it.
pb_user_t_friend friendOf(const QString& entry)
{
    // QStringList::value yields an empty string for a missing part, so "20001" alone gives uin
    // 20001 with an empty name and phone; toUInt gives 0 for a non-number, which is how the
    // "friend without a uin" case is built.
    const QStringList parts = entry.split(QLatin1Char('|'));
    pb_user_t_friend item;
    item.set_f_uin(parts.value(0).toUInt());
    item.set_f_name(parts.value(1).toStdString());
    item.set_f_phone(parts.value(2).toStdString());
    return item;
}

// "id|name" to a project as the backend sends it.
pb_prj_t_info projectOf(const QString& entry)
{
    const QStringList parts = entry.split(QLatin1Char('|'));
    pb_prj_t_info item;
    item.set_f_prj_id(parts.value(0).toStdString());
    item.set_f_prj_name(parts.value(1).toStdString());
    // Every project gets the same add time; no test reads it back.
    item.set_f_add_time(1456761600);
    return item;
}

// Makes an SQL string literal by doubling each inner quote, e.g. O'Brien becomes 'O''Brien', so
// seeded text reaches the table unchanged and the "quotes are data" cases test only the merge. The
// copy is needed because replace works in place.
QString quoted(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Each test reads the database through userRows on m_user while the commands write through
// m_database, a connection of the fixture's own.
class MergeTest : public ::testing::Test
{
protected:
    // A user of its own for each case, with the thread's side of the database open.
    void signIn(const QString& user)
    {
        // Kept for rows() and sql(), which address the user's database by this id rather than
        // through m_database.
        m_user = user;
        SyncTestEnvironment::signIn(user);
        // Open returns 0 on success; on failure the connection's last error text is printed.
        ASSERT_EQ(m_database.Open(user), 0) << m_database.GetLastErr();
    }
    // Closes the connection of the last signIn; the table-driven tests also close after each case
    // before signing in the next user.
    void TearDown() override { m_database.Close(); }

    // Seeding and schema statements are expected to return no rows; the statement text is printed
    // when they do.
    void sql(const QString& statement) { ASSERT_EQ(userRows(m_user, statement), QStringList()) << statement.toStdString(); }
    QStringList rows(const QString& query) const { return userRows(m_user, query); }

    // Local friends as "uin|name|phone", the user's own row among them.
    void storeUsers(const QStringList& entries)
    {
        for (const QString& entry : entries) {
            const QStringList parts = entry.split(QLatin1Char('|'));
            // Every seeded user gets group 7; a row the merge writes again has no group, which
            // users() shows as '-', so a 7 in the result marks a row left untouched.
            sql(QStringLiteral("insert into tb_users (f_uin, f_name, f_phone, group_id) values (%1, %2, %3, 7)")
                    .arg(quoted(parts[0]), quoted(parts[1]), quoted(parts[2])));
        }
    }
    QStringList users() const
    {
        // ifnull turns a NULL group into '-', so rewritten rows can be told from seeded ones.
        return rows(QStringLiteral("select f_uin, f_name, f_phone, ifnull(group_id, '-') from tb_users order by f_uin"));
    }

    void storeProjects(const QStringList& entries)
    {
        for (const QString& entry : entries) {
            const QStringList parts = entry.split(QLatin1Char('|'));
            // Every seeded project gets the same add time; only id and name are compared.
            sql(QStringLiteral("insert into tb_projects (project_id, f_prj_name, f_add_time) values (%1, %2, 4128235)")
                    .arg(quoted(parts[0]), quoted(parts[1])));
        }
    }
    QStringList projects() const
    {
        return rows(QStringLiteral("select project_id, f_prj_name from tb_projects order by project_id"));
    }

    // Local tasks as "project|task|description".
    void storeTasks(const QStringList& entries)
    {
        for (const QString& entry : entries) {
            const QStringList parts = entry.split(QLatin1Char('|'));
            sql(QStringLiteral("insert into tb_project_tasks (f_prj_id, f_task_id, f_task_desc) values (%1, %2, %3)")
                    .arg(quoted(parts[0]), quoted(parts[1]), quoted(parts[2])));
        }
    }
    QStringList tasks() const
    {
        // Ordered by task id alone, so expected lists mix projects in task id order, e.g. T-2 of
        // P-1 before T-3 of P-2 before T-4 of P-1.
        return rows(QStringLiteral("select f_prj_id, f_task_id, f_task_desc from tb_project_tasks order by f_task_id"));
    }

    void mergeFriends(const QStringList& server)
    {
        pb_clt_t_friend reply;
        for (const QString& entry : server)
            *reply.add_f_friends() = friendOf(entry);
        // The command is given the mutable repeated field; the next line checks that the reply's
        // list is empty once the command exists.
        DBCommandPtr command = makeDBCommand<MergeUserInfoCommand>(reply.mutable_f_friends(), kOwnUin);
        EXPECT_EQ(reply.f_friends_size(), 0) << "the command takes the list over";
        // Runs synchronously on the test thread with the fixture's connection, not through the
        // data store thread.
        command->execute(m_database);
    }

    void mergeProjects(const QStringList& server)
    {
        pb_prj_t_prj reply;
        for (const QString& entry : server)
            *reply.add_f_prjs() = projectOf(entry);
        // Projects are merged for the user id string, whereas friends are merged for kOwnUin.
        DBCommandPtr command = makeDBCommand<MergeProjectCommand>(reply.mutable_f_prjs(), m_user);
        command->execute(m_database);
    }

    // The tasks of one project, as "project|task|description"; the merge is
    // for the project of the first.
    void mergeTasks(const QStringList& server)
    {
        pb_prj_t_task_list reply;
        for (const QString& entry : server) {
            const QStringList parts = entry.split(QLatin1Char('|'));
            pb_prj_t_task* task = reply.add_f_tasks();
            task->set_f_prj_id(parts[0].toStdString());
            task->set_f_task_id(parts[1].toStdString());
            task->set_f_task_desc(parts[2].toStdString());
            // Every task gets the same status; the helpers never read it.
            task->set_f_task_status(1);
        }
        // The project comes from the first field of the first entry, e.g. "P-1|T-2|x" gives "P-1";
        // an empty server list gives a null QString.
        const QString projectId = server.isEmpty() ? QString() : server[0].section(QLatin1Char('|'), 0, 0);
        makeDBCommand<MergeTasksCommand>(reply.mutable_f_tasks(), projectId, true, m_user)->execute(m_database);
    }

    QString m_user;
    ostrel::ORMSession m_database;
};

// One table-driven case: local rows to seed, the server list and the table expected afterwards,
// each as '|'-joined fields in the order the reading helper sorts them.
struct MergeCase
{
    const char* what;
    QStringList local;
    QStringList server;
    QStringList expected;
};

// Friends: the own row is 10001 (group 7 marks rows the merge did not rewrite).
TEST_F(MergeTest, FriendListsMergeIntoTheUsersTable)
{
    // The user's own row, seeded with group 7 like every local row.
    const QString me = QStringLiteral("10001|我|13800000000");
    // The cases expect the merge to key friends by exact uin, delete local friends the list lacks
    // except the own row, drop a friend with uin 0, keep the last of duplicate uins, drop the
    // former holder of a phone now listed under another uin, and accept a uin of 3000000000, above
    // the signed 32-bit maximum of 2147483647.
    const QList<MergeCase> cases{
        {"equal lists: nothing deleted, every friend written again",
         {me, "20001|甲|13900000001", "20002|乙|13900000002"},
         {"20002|乙|13900000002", "20001|甲改名|13900000001"},
         {"10001|我|13800000000|7", "20001|甲改名|13900000001|-", "20002|乙|13900000002|-"}},
        {"empty server list: only the user's own row stays",
         {me, "20001|甲|13900000001", "20002|乙|13900000002"},
         {},
         {"10001|我|13800000000|7"}},
        {"keys differing in letter case are different keys",
         {me, "20003|丙|abc-1"},
         {"20004|丁|ABC-1"},
         {"10001|我|13800000000|7", "20004|丁|ABC-1|-"}},
        {"new friends are added, vanished ones go",
         {me, "20001|甲|13900000001"},
         {"20005|戊|13900000005"},
         {"10001|我|13800000000|7", "20005|戊|13900000005|-"}},
        {"the user listed among the friends overwrites the own row",
         {me, "20001|甲|13900000001"},
         {"10001|我的新名|13800000000", "20001|甲|13900000001"},
         {"10001|我的新名|13800000000|-", "20001|甲|13900000001|-"}},
        {"quotes in names and phones are data",
         {me, "20006|O'Brien|139'; drop table tb_users; --"},
         {"20007|D'Arcy|139'0"},
         {"10001|我|13800000000|7", "20007|D'Arcy|139'0|-"}},
        {"a friend without a uin is left out and keeps no row by its phone",
         {me, "20001|甲|13900000001"},
         {"0|无号|13900000001", "20002|乙|13900000002"},
         {"10001|我|13800000000|7", "20002|乙|13900000002|-"}},
        {"a phone that changed hands takes its former holder's row with it",
         {me, "20001|甲|13900000001", "20003|丙|13900000003"},
         {"20001|甲|13900000001", "20002|乙|13900000003"},
         {"10001|我|13800000000|7", "20001|甲|13900000001|-", "20002|乙|13900000003|-"}},
        {"a friend listed twice keeps the last of its entries",
         {me, "20002|乙|13900000002", "20003|丙|13900000003"},
         {"20002|乙|13900000002", "20002|乙|13900000003"},
         {"10001|我|13800000000|7", "20002|乙|13900000003|-"}},
        {"an empty table takes the whole list",
         {},
         {"20001|甲|13900000001", "3000000000|大号|13900000009"},
         {"20001|甲|13900000001|-", "3000000000|大号|13900000009|-"}},
    };
    // Gives each case a fresh user, "81000" for the first, "81009" for the tenth, so no case sees
    // another's rows.
    int n = 0;
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        signIn(QStringLiteral("8100%1").arg(n++));
        storeUsers(c.local);
        mergeFriends(c.server);
        EXPECT_EQ(users(), c.expected);
        // Closed here because the next signIn reopens the connection on another user's database.
        m_database.Close();
    }
}

TEST_F(MergeTest, NamesAndPhonesKeepEveryByteOfTheirText)
{
    // A one-character string holding NUL, used to put bytes after a NUL into names, phones and
    // ids.
    const QString nul(QChar(0));
    // Uppercase hex of the UTF-8 bytes, matching SQLite's hex() output, so results can be compared
    // byte for byte.
    const auto hex = [](const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); };
    signIn(QStringLiteral("81300"));
    // A stored friend whose phone is "139", a NUL, then "01": no longer sent.
    sql(QStringLiteral("insert into tb_users (f_uin, f_name, f_phone) values ('20001', '甲', cast(x'%1' as text))")
            .arg(hex("139" + nul + "01")));
    // toStdString keeps the NUL and what follows; the stored 20001, whose phone differs from the
    // sent ones only after the NUL, is expected to go, and the sent names and phones to be stored
    // whole.
    mergeFriends({"20002|乙" + nul + "丙|139", "20003|丁|139" + nul + "02"});
    // Read through hex() so the bytes after a NUL take part in the comparison.
    EXPECT_EQ(rows(QStringLiteral("select f_uin, hex(f_name), hex(f_phone) from tb_users order by f_uin")),
              (QStringList{"20002|" + hex("乙" + nul + "丙") + "|" + hex("139"),
                           "20003|" + hex("丁") + "|" + hex("139" + nul + "02")}));
}

// The stored project and task differ from the sent ones only after a NUL, so a key compared up to
// the NUL would keep or overwrite the old rows instead of replacing them.
TEST_F(MergeTest, ProjectsAndTasksKeepEveryByteOfTheirText)
{
    const QString nul(QChar(0));
    const auto hex = [](const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); };
    signIn(QStringLiteral("81400"));
    // Stored ones whose ids differ only after a NUL from those the server sends.
    sql(QStringLiteral("insert into tb_projects (project_id, f_prj_name, f_add_time) values "
                       "(cast(x'%1' as text), '旧', 4128235)")
            .arg(hex("P" + nul + "1")));
    // Stored under project 'P', the project the task merge below is for.
    sql(QStringLiteral("insert into tb_project_tasks (f_prj_id, f_task_id, f_task_desc) values "
                       "('P', cast(x'%1' as text), '旧')")
            .arg(hex("T" + nul + "1")));

    // One project whose id and name both carry a NUL; the stored "P", NUL, "1" is expected to go.
    mergeProjects({"P" + nul + "2|甲" + nul + "乙"});
    // Merged for project "P" (the first field of the entry); its stored task "T", NUL, "1" is
    // expected to go.
    mergeTasks({"P|T" + nul + "2|浇筑" + nul + "养护"});
    EXPECT_EQ(rows(QStringLiteral("select hex(project_id), hex(f_prj_name) from tb_projects")),
              QStringList{hex("P" + nul + "2") + "|" + hex("甲" + nul + "乙")});
    EXPECT_EQ(rows(QStringLiteral("select hex(f_task_id), hex(f_task_desc) from tb_project_tasks")),
              QStringList{hex("T" + nul + "2") + "|" + hex("浇筑" + nul + "养护")});
}

// A trigger aborts the insert of one row in the middle of the merge; the table must come back
// exactly as it was, and the connection must take a later merge.
TEST_F(MergeTest, AFailingFriendRowRollsTheWholeFriendMergeBack)
{
    signIn(QStringLiteral("81100"));
    storeUsers({QStringLiteral("10001|我|13800000000"), QStringLiteral("20001|甲|13900000001"),
                QStringLiteral("20002|乙|13900000002")});
    // Refuses only the phone 13900000003, so the server's 20003 is the one row that fails.
    sql(QStringLiteral("create trigger refuse_row before insert on tb_users when new.f_phone = '13900000003' "
                       "begin select raise(abort, 'row refused'); end"));
    // Snapshot compared after the refused merge; the 20001 rename and the deletion of 20002 must
    // not show.
    const QStringList before = users();

    // Captures log lines from here so the trigger's message can be found.
    DebugLog log;
    // Sorted by phone the refused row comes last: the delete of 乙 and the
    // rewrite of 甲 have run by then, and must be undone.
    mergeFriends({QStringLiteral("20001|甲改名|13900000001"), QStringLiteral("20003|丙|13900000003")});
    EXPECT_EQ(users(), before);
    EXPECT_TRUE(log.contains(QStringLiteral("row refused"))) << log.lines().join('\n').toStdString();

    // Nothing of the transaction is left open: the next merge works.
    sql(QStringLiteral("drop trigger refuse_row"));
    // With the trigger gone, the own row keeps group 7, 20001 is rewritten with no group and
    // 20002, not listed, is deleted.
    mergeFriends({QStringLiteral("20001|甲改名|13900000001")});
    EXPECT_EQ(users(), (QStringList{QStringLiteral("10001|我|13800000000|7"), QStringLiteral("20001|甲改名|13900000001|-")}));
}

// With tb_users renamed the command cannot read local keys; the table under its new name must
// still hold no row afterwards.
TEST_F(MergeTest, FriendsAreNotTouchedWhenTheLocalKeysCannotBeRead)
{
    signIn(QStringLiteral("81200"));
    // Only the name changes; the rows, none here, stay in the renamed table.
    sql(QStringLiteral("alter table tb_users rename to tb_users_elsewhere"));
    mergeFriends({QStringLiteral("20001|甲|13900000001")});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_users_elsewhere")), QStringList{QStringLiteral("0")});
}

// Unlike friends, projects have no row the merge keeps: an empty server list empties tb_projects.
TEST_F(MergeTest, ProjectListsMergeThroughTheProjectStorager)
{
    const QList<MergeCase> cases{
        {"equal lists: nothing deleted, every project written again",
         {"P-1|一号楼", "P-2|二号楼"},
         {"P-2|二号楼", "P-1|一号楼改"},
         {"P-1|一号楼改", "P-2|二号楼"}},
        {"empty server list: every local project goes",
         {"P-1|一号楼", "P-2|二号楼"},
         {},
         {}},
        {"keys differing in letter case are different keys",
         {"prj-a|小写"},
         {"PRJ-A|大写"},
         {"PRJ-A|大写"}},
        {"new projects are added, vanished ones go, quotes are data",
         {"P-1|一号楼", "P'2|引号"},
         {"P'3|新'楼"},
         {"P'3|新'楼"}},
    };
    // Users 82000 to 82003, one per case.
    int n = 0;
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        signIn(QStringLiteral("8200%1").arg(n++));
        storeProjects(c.local);
        mergeProjects(c.server);
        EXPECT_EQ(projects(), c.expected);
        m_database.Close();
    }
}

// The merge covers only the project of the first server entry; tasks of other projects stay
// whatever the list holds.
TEST_F(MergeTest, TaskListsMergeWithinTheirProjectThroughTheTaskStorager)
{
    const QList<MergeCase> cases{
        {"the tasks of another project stay",
         {"P-1|T-1|浇筑", "P-1|T-2|验收", "P-2|T-3|别的工程"},
         {"P-1|T-2|验收改期", "P-1|T-4|新任务"},
         {"P-1|T-2|验收改期", "P-2|T-3|别的工程", "P-1|T-4|新任务"}},
        {"equal lists: every task written again",
         {"P-1|T-1|浇筑"},
         {"P-1|T-1|浇筑二层"},
         {"P-1|T-1|浇筑二层"}},
        {"ids differing in letter case are different ids, quotes are data",
         {"P-1|task-a|小写", "P-1|T'b|引号"},
         {"P-1|TASK-A|大写"},
         {"P-1|TASK-A|大写"}},
    };
    // Users 83000 to 83002, one per case.
    int n = 0;
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        signIn(QStringLiteral("8300%1").arg(n++));
        storeTasks(c.local);
        mergeTasks(c.server);
        EXPECT_EQ(tasks(), c.expected);
        m_database.Close();
    }
}

// The profile message alone is merged into tb_users; its five fields are expected in one row under
// the user's uin.
TEST_F(MergeTest, TheOwnCardIsStoredThroughTheAddressBook)
{
    signIn(QStringLiteral("10001"));
    pb_user_t_info info;
    info.set_f_uin(10001);
    info.set_f_name("张三");
    info.set_f_phone("13800000000");
    info.set_f_company("中建");
    info.set_f_job_type("监理");
    makeDBCommand<UpdateMyselfCommand>(info)->execute(m_database);
    EXPECT_EQ(rows(QStringLiteral("select f_uin, f_name, f_phone, f_company, f_job_type from tb_users")),
              QStringList{QStringLiteral("10001|张三|13800000000|中建|监理")});
}

} // namespace
