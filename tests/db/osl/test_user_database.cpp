// Making a user's database ready for a sign-in: damaged files are set aside
// and made afresh, older schemas are brought up to the template, and a full
// disk, a read-only program folder or a read-only file are told apart and
// leave the files as they are. Disks of the test's own (OwnDisks.h) make the
// full disk and the read-only views.
#include "OslTestFolder.h"
#include "OwnDisks.h"

#include "DBConnection.h"
#include "UserDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>

using namespace ostrel;

namespace {

using State = UserDatabaseState;

const QString kUser = QStringLiteral("20001");

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// The program folder and the user whose database is made ready, with the
// disks that must stay mounted meanwhile.
struct DatabaseFixture
{
    OslTestFolder folder;
    std::vector<std::shared_ptr<void>> disks;
    std::vector<std::shared_ptr<SmallDisk>> fullDisks;

    QString userFolder() const { return folder.userFolder(kUser); }
    QString database() const { return folder.databasePath(kUser); }
    QString templatePath() const { return folder.folder().filePath(QStringLiteral("UserData/data_template.db")); }

    QStringList run(const QString& sql) const { return sqliteRows(database(), sql); }

    // A database made from the template, as a sign-in left it, with a project
    // and a task of it; then the statements given.
    bool layDatabase(const QStringList& statements = {}) const
    {
        if (!QDir().mkpath(userFolder()) || !QFile::copy(templatePath(), database()))
            return false;
        const QStringList all{QStringLiteral("insert into tb_projects(project_id, f_prj_name) values('p1', '滨江花园')"),
                              QStringLiteral("insert into tb_project_tasks(f_task_id, f_prj_id) values('kept-task', 'p1')")};
        for (const QString& statement : all + statements)
            if (!run(statement).filter(QStringLiteral("ERROR")).isEmpty())
                return false;
        return true;
    }
};

struct DatabaseCase
{
    const char* what;
    std::function<bool(DatabaseFixture&)> lay;
    State::Outcome outcome;
    bool setAside;
    bool taskKept; // the task row of layDatabase() is still there
    bool ownDisk;
};

bool cutToHalf(DatabaseFixture& fixture)
{
    // Tasks enough for some twenty pages, so that half of them goes.
    const QString tasks = QStringLiteral(
        "insert into tb_project_tasks(f_task_id, f_task_desc) with recursive n(i) as (select 0 union all "
        "select i + 1 from n where i < 199) select 't' || i, hex(zeroblob(150)) from n");
    if (!fixture.layDatabase({tasks}))
        return false;
    QFile file(fixture.database());
    return file.resize(file.size() / 2);
}

bool zeroFirstPage(DatabaseFixture& fixture)
{
    QFile file(fixture.database());
    return fixture.layDatabase() && file.open(QIODevice::ReadWrite) && file.write(QByteArray(4096, '\0')) == 4096;
}

bool folderInItsPlace(DatabaseFixture& fixture)
{
    QFile inside(fixture.database() + QStringLiteral("/note.txt"));
    return QDir().mkpath(fixture.database()) && inside.open(QIODevice::WriteOnly) && inside.write("kept") == 4;
}

std::function<bool(DatabaseFixture&)> layWith(QStringList statements)
{
    return [statements](DatabaseFixture& fixture) { return fixture.layDatabase(statements); };
}

// The database shown read-only; made in WAL mode first when asked, as a
// database the program has used before is.
std::function<bool(DatabaseFixture&)> readOnlyDatabase(bool wal)
{
    return [wal](DatabaseFixture& fixture) {
        if (!fixture.layDatabase(wal ? QStringList{QStringLiteral("PRAGMA journal_mode=WAL")} : QStringList()))
            return false;
        auto view = std::make_shared<ReadOnlyView>(fixture.database());
        fixture.disks.push_back(view);
        return view->isMounted();
    };
}

// The user's folder on a disk that is full; with a database in it (in WAL
// mode, as the program leaves it) or without.
std::function<bool(DatabaseFixture&)> fullDisk(bool withDatabase)
{
    return [withDatabase](DatabaseFixture& fixture) {
        if (!QDir().mkpath(fixture.userFolder()))
            return false;
        auto disk = std::make_shared<SmallDisk>(fixture.userFolder(), 512);
        fixture.fullDisks.push_back(disk);
        if (!disk->isMounted())
            return false;
        if (withDatabase && !fixture.layDatabase({QStringLiteral("PRAGMA journal_mode=WAL")}))
            return false;
        return disk->fill();
    };
}

bool readOnlyProgramFolder(DatabaseFixture& fixture)
{
    auto view = std::make_shared<ReadOnlyView>(fixture.folder.folder().path());
    fixture.disks.push_back(view);
    return view->isMounted();
}

class UserDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_fixture.folder.isReady()) << "the build has no SQLite driver or template"; }

    QString userFolder() const { return m_fixture.userFolder(); }
    QString database() const { return m_fixture.database(); }
    QStringList run(const QString& sql) const { return m_fixture.run(sql); }

    // Files beside the database named as a damaged one set aside.
    QStringList setAside() const
    {
        return QDir(userFolder()).entryList({QStringLiteral("data.db.damaged-*")}, QDir::AllEntries | QDir::System);
    }

    bool hasTemplateSchema() const
    {
        return run(QStringLiteral("PRAGMA quick_check")) == QStringList{QStringLiteral("ok")}
            && run(QStringLiteral("select count(*) from pragma_table_info('tb_projects')"))
                   == QStringList{QStringLiteral("18")}
            && run(QStringLiteral("select count(*) from sqlite_master where name in ('tb_users', "
                                  "'tb_project_tasks_by_project')"))
                   == QStringList{QStringLiteral("2")};
    }

    DatabaseFixture m_fixture;
};

class UserDatabaseCaseTest : public UserDatabaseTest, public ::testing::WithParamInterface<DatabaseCase>
{
};

const DatabaseCase kCases[] = {
    {"a sound database", layWith({}), State::Ready, false, true, false},
    {"a database cut to half its size", cutToHalf, State::Renewed, true, false, false},
    {"a database whose first page is zeroed", zeroFirstPage, State::Renewed, true, false, false},
    {"a folder in the database's place", folderInItsPlace, State::Renewed, true, false, false},
    {"a database without its projects and users tables and an index",
     layWith({QStringLiteral("drop table tb_projects"), QStringLiteral("drop table tb_users"),
              QStringLiteral("drop index tb_project_tasks_by_project")}),
     State::Ready, false, true, false},
    {"a database without an index", layWith({QStringLiteral("drop index tb_project_tasks_by_project")}), State::Ready,
     false, true, false},
    {"a projects table of two columns with its key",
     layWith({QStringLiteral("drop table tb_projects"),
              QStringLiteral("create table tb_projects(project_id TEXT NOT NULL PRIMARY KEY, f_prj_name TEXT)"),
              QStringLiteral("insert into tb_projects values('p1', '滨江花园')")}),
     State::Ready, false, true, false},
    {"a projects table of two columns without a key",
     layWith({QStringLiteral("drop table tb_projects"), QStringLiteral("create table tb_projects(project_id, f_prj_name)")}),
     State::Renewed, true, false, false},
    {"a read-only database", readOnlyDatabase(false), State::ReadOnly, false, true, true},
    {"a read-only database in WAL mode", readOnlyDatabase(true), State::ReadOnly, false, true, true},
    {"a database on a full disk", fullDisk(true), State::NoSpace, false, true, true},
    {"no database yet, on a full disk", fullDisk(false), State::NoSpace, false, false, true},
    {"no database yet, in a read-only program folder", readOnlyProgramFolder, State::NoPermission, false, false, true},
};

TEST_P(UserDatabaseCaseTest, IsMadeReadyOrToldApart)
{
    const DatabaseCase& c = GetParam();
    if (c.ownDisk && !OwnDisks::available())
        GTEST_SKIP() << "this machine refuses a mount namespace";
    ASSERT_TRUE(c.lay(m_fixture)) << c.what;
    const bool wasThere = QFileInfo::exists(database());
    const QByteArray before = contentsOf(database());

    const State state = prepareUserDatabase(kUser);
    EXPECT_EQ(state.outcome, c.outcome) << c.what << ": " << state.detail.toStdString();
    EXPECT_EQ(state.usable(), c.outcome == State::Ready || c.outcome == State::Renewed || c.outcome == State::ReadOnly);

    const QStringList aside = setAside();
    if (c.setAside) {
        // Kept whole beside the fresh copy, under a dated name.
        ASSERT_EQ(aside.size(), 1) << c.what;
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^data\\.db\\.damaged-\\d{8}-\\d{6}$")).match(aside.first()).hasMatch())
            << aside.first().toStdString();
        EXPECT_EQ(QDir(userFolder()).filePath(aside.first()), state.setAside);
        if (QFileInfo(state.setAside).isDir())
            EXPECT_EQ(contentsOf(state.setAside + QStringLiteral("/note.txt")), QByteArray("kept"));
        else if (sqliteRows(state.setAside, QStringLiteral("PRAGMA quick_check")) == QStringList{QStringLiteral("ok")})
            EXPECT_EQ(sqliteRows(state.setAside, QStringLiteral("select f_prj_id from tb_project_tasks where f_task_id = 'kept-task'")),
                      QStringList{QStringLiteral("p1")}) << c.what << ": a sound file keeps its rows";
        else
            EXPECT_EQ(contentsOf(state.setAside), before) << c.what << ": a damaged file is not written";
    } else {
        EXPECT_TRUE(aside.isEmpty()) << c.what;
        EXPECT_TRUE(state.setAside.isEmpty());
    }

    // What follows reads the database, which needs room for its index.
    for (const auto& disk : m_fixture.fullDisks)
        disk->makeRoom();
    if (c.outcome == State::Ready || c.outcome == State::Renewed)
        EXPECT_TRUE(hasTemplateSchema()) << c.what << ": " << run(QStringLiteral("PRAGMA quick_check")).join(' ').toStdString();
    else if (c.outcome != State::ReadOnly)
        EXPECT_EQ(contentsOf(database()), before) << c.what << ": left as it was";
    if (c.outcome == State::ReadOnly || !state.usable())
        EXPECT_EQ(QFileInfo::exists(database()), wasThere) << c.what;

    const QStringList task = run(QStringLiteral("select f_prj_id from tb_project_tasks where f_task_id = 'kept-task'"));
    EXPECT_EQ(task == QStringList{QStringLiteral("p1")}, c.taskKept) << c.what << ": " << task.join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, UserDatabaseCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DatabaseCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

TEST_F(UserDatabaseTest, MendedTablesKeepTheirRowsAndGainTheTemplatesColumns)
{
    ASSERT_TRUE(m_fixture.layDatabase({QStringLiteral("drop table tb_projects"),
                             QStringLiteral("create table tb_projects(project_id TEXT NOT NULL PRIMARY KEY, f_prj_name TEXT)"),
                             QStringLiteral("insert into tb_projects values('p1', '滨江花园')")}));
    ASSERT_EQ(prepareUserDatabase(kUser).outcome, State::Ready);
    EXPECT_EQ(run(QStringLiteral("select project_id, f_prj_name, f_member_count from tb_projects")),
              QStringList{QStringLiteral("p1|滨江花园|NULL")});

    // A second look finds nothing to do and changes nothing.
    const QByteArray mended = contentsOf(database());
    ASSERT_EQ(prepareUserDatabase(kUser).outcome, State::Ready);
    EXPECT_EQ(contentsOf(database()), mended);
}

TEST_F(UserDatabaseTest, TheUsersFilesAreOpenToTheirOwnerOnly)
{
    // A folder and a database left open to others by an earlier version.
    ASSERT_TRUE(m_fixture.layDatabase());
    ASSERT_EQ(::chmod(QFile::encodeName(userFolder()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(database()).constData(), 0644), 0);
    ASSERT_EQ(prepareUserDatabase(kUser).outcome, State::Ready);
    EXPECT_EQ(modeOf(userFolder()), mode_t(0700));
    EXPECT_EQ(modeOf(database()), mode_t(0600));

    // A new user's folder and database; the log and index SQLite makes beside
    // the database while a connection writes take its mode.
    const QString fresh = QStringLiteral("20002");
    ASSERT_EQ(prepareUserDatabase(fresh).outcome, State::Ready);
    EXPECT_EQ(modeOf(m_fixture.folder.userFolder(fresh)), mode_t(0700));
    EXPECT_EQ(modeOf(m_fixture.folder.databasePath(fresh)), mode_t(0600));
    DBConnection connection;
    ASSERT_EQ(connection.Open(fresh), 0) << connection.GetLastErr();
    ASSERT_EQ(connection.ExecuteSQL("insert into tb_users(f_uin, f_phone) values('1', '13800010001')"), 0);
    EXPECT_EQ(modeOf(m_fixture.folder.databasePath(fresh) + QStringLiteral("-wal")), mode_t(0600));
    EXPECT_EQ(modeOf(m_fixture.folder.databasePath(fresh) + QStringLiteral("-shm")), mode_t(0600));
}

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// A log left without its database, by an earlier database of that name, is
// never joined to a fresh copy of the template (SQLite would write the old
// pages into it) nor deleted: it is kept under the name a damaged database's
// log gets, and the sign-in goes on with a fresh database.
TEST_F(UserDatabaseTest, AStrayLogIsSetAsideBeforeAFreshDatabaseIsMade)
{
    for (const char* log : {"-wal", "-journal"}) {
        SCOPED_TRACE(log);
        ASSERT_TRUE(QDir(userFolder()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(userFolder()));
        ASSERT_TRUE(writeFile(database() + QLatin1String(log), "pages of an earlier database"));

        const State state = prepareUserDatabase(kUser);
        EXPECT_EQ(state.outcome, State::Renewed) << state.detail.toStdString();
        ASSERT_EQ(setAside().size(), 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^data\\.db\\.damaged-\\d{8}-\\d{6}") + QLatin1String(log) + QStringLiteral("$"))
                        .match(setAside().first())
                        .hasMatch())
            << setAside().first().toStdString();
        // The name the user is told is the file that is there.
        EXPECT_EQ(QFileInfo(state.setAside).fileName(), setAside().first());
        EXPECT_EQ(contentsOf(state.setAside), QByteArray("pages of an earlier database"));
        EXPECT_FALSE(QFileInfo::exists(database() + QLatin1String(log)));
        EXPECT_TRUE(hasTemplateSchema());

        // The next sign-in finds the fresh database as it was left.
        const State next = prepareUserDatabase(kUser);
        EXPECT_EQ(next.outcome, State::Ready) << next.detail.toStdString();
        EXPECT_EQ(setAside().size(), 1);
    }
}

// A stray log that cannot be moved aside refuses the sign-in: no fresh
// database is made beside it, and it stays as it was.
TEST_F(UserDatabaseTest, AStrayLogThatCannotMoveRefusesTheSignIn)
{
    if (!OwnDisks::available())
        GTEST_SKIP() << "this machine refuses a mount namespace";
    ASSERT_TRUE(QDir().mkpath(userFolder()));
    const QString stray = database() + QStringLiteral("-wal");
    ASSERT_TRUE(writeFile(stray, "pages of an earlier database"));
    const ReadOnlyView held(stray, ReadOnlyView::PinnedOnly);
    ASSERT_TRUE(held.isMounted());

    const State state = prepareUserDatabase(kUser);
    EXPECT_EQ(state.outcome, State::Failed) << state.detail.toStdString();
    EXPECT_FALSE(QFileInfo::exists(database()));
    EXPECT_EQ(setAside(), QStringList());
    EXPECT_EQ(contentsOf(stray), QByteArray("pages of an earlier database"));
}

// A damaged database whose log cannot be moved stays where it is with its
// log, at this sign-in and the next: none of them is set aside alone, and no
// fresh database meets the old log.
TEST_F(UserDatabaseTest, ADamagedDatabaseWhoseLogCannotMoveStaysWithIt)
{
    if (!OwnDisks::available())
        GTEST_SKIP() << "this machine refuses a mount namespace";
    ASSERT_TRUE(zeroFirstPage(m_fixture));
    const QString log = database() + QStringLiteral("-wal");
    ASSERT_TRUE(writeFile(log, QByteArray(4096, 'w')));
    const ReadOnlyView held(log, ReadOnlyView::PinnedOnly);
    ASSERT_TRUE(held.isMounted());
    const QByteArray damaged = contentsOf(database());

    for (int signIn = 1; signIn <= 2; ++signIn) {
        SCOPED_TRACE(signIn);
        const State state = prepareUserDatabase(kUser);
        EXPECT_FALSE(state.usable()) << state.detail.toStdString();
        EXPECT_TRUE(state.setAside.isEmpty());
        EXPECT_EQ(setAside(), QStringList());
        EXPECT_EQ(contentsOf(database()), damaged);
    }
}

} // namespace
