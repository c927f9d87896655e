// The address book against the fake backend and a real SQLite user database:
// each operation is checked on both sides, the requests the backend received
// and the rows in the database file.
#include "ContactBook.h"
#include "ContactTestEnvironment.h"

#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>

#include <atomic>
#include <memory>

namespace {

// Registers ContactTestEnvironment so one program folder and one fake backend serve every test,
// then drives the static ContactBook API. Each test signs in as a distinct user, acts, and checks
// both the requests the fake backend recorded and the rows read back from that user's database
// file. ContactBook keeps a memory layer of known uins, group names and the signed-in user's
// record beside the database. Several tests insert or delete rows with plain SQL so that memory
// and database deliberately disagree, and then check which side each call consults.
auto* const environment = ::testing::AddGlobalTestEnvironment(new ContactTestEnvironment);

template <class T>
using Owned = std::unique_ptr<T, IBaseReleaser>;

fake::FakeBackend& backend() { return ContactTestEnvironment::backend(); }

// Opens the user's database file separately from ContactBook, so results show what was actually
// written. The expectations below read each row as its columns joined with '|', with NULL shown as
// the text NULL.
QStringList rows(const QString& user, const QString& sql)
{
    return sqliteRows(ContactTestEnvironment::database(user), sql);
}

QStringList argsOf(int command)
{
    const QList<fake::Request> requests = backend().requests(command);
    return requests.isEmpty() ? QStringList{QStringLiteral("<none>")} : requests.last().args();
}

Owned<SimpleUserInfo> userRecord(const QString& uin, const QString& name = QStringLiteral("无名"))
{
    Owned<SimpleUserInfo> user(createSimpleUserInfo());
    user->setUin(uin);
    user->setName(name);
    return user;
}

// Fills all eight card columns. Tests pass the signed-in user's id as the uin, since save only
// accepts that user's own card.
IBusinessCard* makeCard(const QString& uin)
{
    IBusinessCard* card = createBusinessCard();
    card->setUin(uin);
    card->setName(QStringLiteral("周一"));
    card->setPhone(QStringLiteral("13500000000"));
    card->setProvince(QStringLiteral("江苏"));
    card->setCity(QStringLiteral("南京"));
    card->setCompanyType(QStringLiteral("监理"));
    card->setCompany(QStringLiteral("周氏监理"));
    card->setJobType(QStringLiteral("质量员"));
    return card;
}

// Walks with current then next until null, releases the iterator and sorts, so the result does not
// depend on the order enumGroups returns. "<null>" marks a null iterator.
QStringList groupNames()
{
    QStringList names;
    Iterator<IUserGroup*>* groups = ContactBook::enumGroups();
    if (!groups)
        return {QStringLiteral("<null>")};
    for (IUserGroup** group = groups->current(); group; group = groups->next())
        names << (*group)->groupName();
    groups->release();
    names.sort();
    return names;
}

class ContactBookTest : public ::testing::Test
{
protected:
    // Every test signs in as a user of its own, so it starts from a fresh copy
    // of the database template.
    void signIn(const QString& user)
    {
        m_user = user;
        // Each call starts from a fresh copy of the template for this user id. The backend is
        // cleared afterwards, so requests sent during sign-in do not count.
        ASSERT_TRUE(ContactBook::initialize(user, ProgramState(0)));
        backend().clear();
    }

    QStringList userRows(const QString& columns = QStringLiteral("f_uin, f_name, f_phone"))
    {
        // Ordered by f_uin so several rows compare in a fixed order.
        return rows(m_user, QStringLiteral("select %1 from tb_users order by f_uin").arg(columns));
    }

    QStringList groupRows()
    {
        // Ordered by group_id, which here follows insertion order.
        return rows(m_user, QStringLiteral("select group_name from tb_user_group order by group_id"));
    }

    // Used for statements that return no rows; any output fails the assertion.
    void runSql(const QString& sql) { ASSERT_EQ(rows(m_user, sql), QStringList()); }

    QString m_user;
};

TEST_F(ContactBookTest, InitializeOpensTheUsersDatabaseFromTheTemplate)
{
    // Both before and after sign-in, the default group id is 0.
    EXPECT_EQ(ContactBook::defaultGroupId(), 0);
    signIn(QStringLiteral("10001"));
    EXPECT_TRUE(QFile::exists(ContactTestEnvironment::database(m_user)));
    EXPECT_EQ(userRows(), QStringList());
    EXPECT_EQ(ContactBook::defaultGroupId(), 0);
}

TEST_F(ContactBookTest, InitializeRefusesAUserIdThatIsNoFolderName)
{
    // A user id containing a path separator is refused before any folder is created outside the
    // program folder.
    EXPECT_FALSE(ContactBook::initialize(QStringLiteral("../escape"), ProgramState(0)));
    EXPECT_FALSE(QFile::exists(ContactTestEnvironment::folder().folder().filePath(QStringLiteral("escape"))));
}

TEST_F(ContactBookTest, InitializeLoadsTheStoredUinsAndGroupNames)
{
    signIn(QStringLiteral("10002"));
    // These rows go straight into the file, so the memory layer does not know them until
    // initialize runs again.
    runSql(QStringLiteral("insert into tb_users (f_uin, f_name) values ('4000000000', 'big')"));
    runSql(QStringLiteral("insert into tb_user_group (group_name) values ('工地')"));
    EXPECT_FALSE(ContactBook::userExist(QStringLiteral("4000000000")));

    ASSERT_TRUE(ContactBook::initialize(m_user, ProgramState(0)));
    EXPECT_TRUE(ContactBook::userExist(QStringLiteral("4000000000")));
    // Reloading made the stored group name known, so adding it again returns 1, the duplicate
    // result.
    EXPECT_EQ(ContactBook::addGroup(QStringLiteral("工地")), 1);
}

TEST_F(ContactBookTest, GetBusinessCardAsksByPhoneAndIgnoresTheUin)
{
    signIn(QStringLiteral("10003"));
    pb_clt_t_user reply;
    pb_user_t_info* info = reply.mutable_f_info();
    info->set_f_uin(3000000007u);
    info->set_f_name("钱九");
    info->set_f_phone("13800138000");
    info->set_f_province("浙江");
    info->set_f_city("杭州");
    info->set_f_company("钱氏建筑");
    info->set_f_company_type("总包");
    info->set_f_job_type("施工员");
    // Queued twice because each getBusinessCard call consumes one reply.
    backend().queueReply(CmdUserData, fake::Reply::message(reply));
    backend().queueReply(CmdUserData, fake::Reply::message(reply));

    Owned<IBusinessCard> card(ContactBook::getBusinessCard(QStringLiteral("1"), QStringLiteral("13800138000")));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->uin(), QStringLiteral("3000000007"));
    EXPECT_EQ(card->name(), QStringLiteral("钱九"));
    EXPECT_EQ(card->province(), QStringLiteral("浙江"));
    EXPECT_EQ(card->city(), QStringLiteral("杭州"));
    EXPECT_EQ(card->company(), QStringLiteral("钱氏建筑"));
    EXPECT_EQ(card->companyType(), QStringLiteral("总包"));
    EXPECT_EQ(card->jobType(), QStringLiteral("施工员"));

    Owned<IBusinessCard> again(ContactBook::getBusinessCard(QStringLiteral("2"), QStringLiteral("13800138000")));
    ASSERT_TRUE(again);
    const QList<fake::Request> sent = backend().requests(CmdUserData);
    ASSERT_EQ(sent.size(), 2);
    // Both requests carry only the flag and the phone. The first arguments, "1" and "2", appear
    // nowhere, not even as integer arguments.
    const QStringList expected{"flag", "1", "fPhone", "13800138000"};
    EXPECT_EQ(sent[0].args(), expected);
    EXPECT_EQ(sent[1].args(), expected);
    EXPECT_EQ(sent[0].message.f_i_args_size(), 0);
    EXPECT_TRUE(backend().verificationErrors().isEmpty())
        << backend().verificationErrors().join(QLatin1Char('\n')).toStdString();
    // Nothing was stored.
    EXPECT_EQ(userRows(), QStringList());
}

TEST_F(ContactBookTest, GetFriendCardReadsTheFriendInfo)
{
    signIn(QStringLiteral("10004"));
    pb_clt_t_user reply;
    reply.mutable_f_friend_info()->set_f_uin(555);
    reply.mutable_f_friend_info()->set_f_name("孙十");
    // A different f_info is set so that reading the wrong part of the reply would change the name.
    reply.mutable_f_info()->set_f_name("not this one");
    backend().queueReply(CmdFriendCard, fake::Reply::message(reply));

    Owned<IBusinessCard> card(ContactBook::getFriendCard(QStringLiteral("555")));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->uin(), QStringLiteral("555"));
    EXPECT_EQ(card->name(), QStringLiteral("孙十"));
    EXPECT_EQ(argsOf(CmdFriendCard), QStringList({"uin", "555"}));
}

TEST_F(ContactBookTest, RefusedCardRequestsGiveNoCardAndADebugLine)
{
    signIn(QStringLiteral("10005"));
    // A refusal code gives no card for either command, and both paths log the same getBusinessCard
    // text.
    for (int command : {CmdUserData, CmdFriendCard}) {
        backend().queueReply(command, fake::Reply::code(3));
        DebugLog log;
        Owned<IBusinessCard> card(command == CmdUserData
                                      ? ContactBook::getBusinessCard(QString(), QStringLiteral("139"))
                                      : ContactBook::getFriendCard(QStringLiteral("9")));
        EXPECT_FALSE(card) << command;
        EXPECT_TRUE(log.contains(QStringLiteral("failed to getBusinessCard "))) << command;
    }
}

TEST_F(ContactBookTest, EnumSimpleUsersGivesTheFriendListAsOneGroup)
{
    signIn(QStringLiteral("10006"));
    pb_clt_t_user reply;
    pb_user_t_friend* first = reply.mutable_f_friend_list()->add_f_friends();
    first->set_f_uin(4294967295u);
    first->set_f_name("甲");
    first->set_f_phone("131");
    first->set_f_remark("工长");
    pb_user_t_friend* second = reply.mutable_f_friend_list()->add_f_friends();
    second->set_f_uin(12);
    second->set_f_name("乙");
    backend().queueReply(CmdUserData, fake::Reply::message(reply));

    // The whole friend list comes back as a single UserGroup. Uin 4294967295 keeps its full
    // unsigned value, and the remark travels as an extra column.
    Iterator<UserGroup>* groups = ContactBook::enumSimpleUsers();
    ASSERT_NE(groups, nullptr);
    ASSERT_FALSE(groups->isEnd());
    const UserGroup* group = groups->current();
    ASSERT_EQ(group->users.size(), 2u);
    EXPECT_EQ(group->users[0]->uin(), QStringLiteral("4294967295"));
    EXPECT_EQ(group->users[0]->name(), QStringLiteral("甲"));
    EXPECT_EQ(group->users[0]->phone(), QStringLiteral("131"));
    EXPECT_EQ(group->users[0]->groupId(), 0);
    EXPECT_EQ(group->users[0]->ormObject()->metaData().value(QStringLiteral("f_remark")).toString(),
              QStringLiteral("工长"));
    EXPECT_EQ(group->users[1]->uin(), QStringLiteral("12"));
    EXPECT_EQ(groups->next(), nullptr);
    EXPECT_TRUE(groups->isEnd());
    groups->release();
    // The friend list request carries flag 2, where the card request above carries flag 1.
    EXPECT_EQ(argsOf(CmdUserData), QStringList({"flag", "2"}));

    // No friends: one empty group. A refusal: no list at all.
    backend().queueReply(CmdUserData, fake::Reply::message(pb_clt_t_user()));
    Iterator<UserGroup>* empty = ContactBook::enumSimpleUsers();
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(empty->current(), nullptr);
    EXPECT_TRUE(empty->current()->users.empty());
    empty->release();
    backend().queueReply(CmdUserData, fake::Reply::code(1));
    EXPECT_EQ(ContactBook::enumSimpleUsers(), nullptr);
}

TEST_F(ContactBookTest, SaveWritesTheRowBeforeItSendsTheCard)
{
    signIn(QStringLiteral("10007"));
    // The backend looks into the database file when the card arrives.
    std::atomic<bool> rowThere{false};
    const QString database = ContactTestEnvironment::database(m_user);
    // The handler runs when the save request arrives and reads the file at that moment. True then
    // means the row was written before the request was sent.
    backend().setHandler([&](const fake::Request& request) {
        if (request.command == CmdSaveCard)
            rowThere = sqliteValue(database, QStringLiteral("select f_name from tb_users where f_uin = '10007'")) ==
                       QStringLiteral("周一");
        return fake::Reply();
    });
    Owned<IBusinessCard> card(makeCard(m_user));
    const bool saved = ContactBook::save(card.get());
    backend().setHandler(nullptr);

    EXPECT_TRUE(saved);
    EXPECT_TRUE(rowThere);
    EXPECT_EQ(userRows(QStringLiteral("f_uin, f_name, f_phone, f_province, f_city, f_company_type, f_company, f_job_type")),
              QStringList{QStringLiteral("10007|周一|13500000000|江苏|南京|监理|周氏监理|质量员")});
    // The request carries province, city, name, company type, company and job type, in that order.
    // The uin and phone are not sent.
    EXPECT_EQ(argsOf(CmdSaveCard), QStringList({"fProvince", "江苏", "fCity", "南京", "fName", "周一", "fCompanyType",
                                                "监理", "fCompany", "周氏监理", "fJobType", "质量员"}));

    // A second save replaces the whole row (columns the card lacks become empty).
    runSql(QStringLiteral("update tb_users set f_remark = 'old' where f_uin = '10007'"));
    card->setCity(QStringLiteral("苏州"));
    EXPECT_TRUE(ContactBook::save(card.get()));
    EXPECT_EQ(userRows(QStringLiteral("f_uin, f_city, f_remark")), QStringList{QStringLiteral("10007|苏州|NULL")});
}

TEST_F(ContactBookTest, SaveRefusedOrTimedOutKeepsTheStoredRow)
{
    signIn(QStringLiteral("10008"));
    Owned<IBusinessCard> card(makeCard(m_user));
    // The refusal comes after the local write, so the stored row remains.
    backend().queueReply(CmdSaveCard, fake::Reply::code(2));
    EXPECT_FALSE(ContactBook::save(card.get()));
    EXPECT_EQ(userRows(), QStringList{QStringLiteral("10008|周一|13500000000")});

    // No answer: the request ends after its five seconds.
    card->setName(QStringLiteral("周二"));
    // Silence makes the request wait out its timeout. The local row still changes to the new name,
    // and save returns false.
    backend().queueReply(CmdSaveCard, fake::Reply::of(fake::Reply::Kind::Silence));
    EXPECT_FALSE(ContactBook::save(card.get()));
    EXPECT_EQ(userRows(), QStringList{QStringLiteral("10008|周二|13500000000")});
    EXPECT_EQ(backend().requests(CmdSaveCard).size(), 2);  // never repeated
}

TEST_F(ContactBookTest, ACardThatIsNotTheSignedInUsersIsNeitherStoredNorSent)
{
    signIn(QStringLiteral("10023"));
    // Another user's uin, "0" and an empty uin are all refused before any row is written or any
    // request is sent.
    for (const QString& uin : {QStringLiteral("10099"), QStringLiteral("0"), QString()}) {
        SCOPED_TRACE(uin.toStdString());
        Owned<IBusinessCard> card(makeCard(uin));
        DebugLog log;
        EXPECT_FALSE(ContactBook::save(card.get()));
        EXPECT_TRUE(log.contains(QStringLiteral("not saved: not the signed-in user 10023")))
            << log.lines().join('\n').toStdString();
    }
    EXPECT_EQ(userRows(), QStringList());
    EXPECT_TRUE(backend().requests(CmdSaveCard).isEmpty());
}

TEST_F(ContactBookTest, AddUserRunsMemoryDatabaseBackend)
{
    signIn(QStringLiteral("10009"));
    Owned<SimpleUserInfo> user(createSimpleUserInfo(QStringLiteral("吴三"), QStringLiteral("3000000001"), 4));
    user->setPhone(QStringLiteral("186"));

    // 0 means success: the uin becomes known in memory and a row with its group id is written. The
    // request then names the signed-in user first and the contact second.
    EXPECT_EQ(ContactBook::addUser(*user), 0);
    EXPECT_TRUE(ContactBook::userExist(QStringLiteral("3000000001")));
    EXPECT_EQ(userRows(QStringLiteral("f_uin, f_name, f_phone, group_id")),
              QStringList{QStringLiteral("3000000001|吴三|186|4")});
    EXPECT_EQ(argsOf(CmdAddContact), QStringList({"10009", "3000000001"}));

    // Known already: refused in memory, nothing else is asked.
    backend().clear();
    // 1 means refused. A uin already known in memory stops the call before the database or the
    // backend is asked.
    EXPECT_EQ(ContactBook::addUser(*user), 1);
    EXPECT_TRUE(backend().requests(CmdAddContact).isEmpty());
}

TEST_F(ContactBookTest, AddUserRefusedByTheBackendKeepsMemoryAndRow)
{
    signIn(QStringLiteral("10010"));
    Owned<SimpleUserInfo> user(createSimpleUserInfo(QStringLiteral("郑四"), QStringLiteral("77"), 0));
    backend().queueReply(CmdAddContact, fake::Reply::code(5));
    // The backend's refusal only changes the result; the memory entry and the row written before
    // the request both stay.
    EXPECT_EQ(ContactBook::addUser(*user), 1);
    EXPECT_TRUE(ContactBook::userExist(QStringLiteral("77")));
    EXPECT_EQ(userRows(), QStringList{QStringLiteral("77|郑四|NULL")});
}

TEST_F(ContactBookTest, AddUserWhoseRowCannotBeInsertedAsksNoBackend)
{
    signIn(QStringLiteral("10011"));
    // A row the memory layer does not know yet: the plain insert fails.
    runSql(QStringLiteral("insert into tb_users (f_uin, f_name) values ('88', 'kept')"));
    DebugLog log;
    EXPECT_EQ(ContactBook::addUser(*userRecord(QStringLiteral("88"), QStringLiteral("new"))), 1);
    EXPECT_TRUE(backend().requests(CmdAddContact).isEmpty());
    EXPECT_EQ(userRows(QStringLiteral("f_uin, f_name")), QStringList{QStringLiteral("88|kept")});
    EXPECT_FALSE(log.lines().isEmpty());
}

TEST_F(ContactBookTest, DelUserChecksMemoryAndDatabaseButKeepsTheRow)
{
    signIn(QStringLiteral("10012"));
    // An unknown uin is refused before any request is sent.
    EXPECT_FALSE(ContactBook::delUser(QStringLiteral("404")));
    EXPECT_TRUE(backend().requests(CmdRemoveContact).isEmpty());

    ASSERT_EQ(ContactBook::addUser(*userRecord(QStringLiteral("91"), QStringLiteral("冯五"))), 0);
    EXPECT_TRUE(ContactBook::delUser(QStringLiteral("91")));
    EXPECT_FALSE(ContactBook::userExist(QStringLiteral("91")));
    EXPECT_EQ(argsOf(CmdRemoveContact), QStringList({"10012", "91"}));
    // Removal takes the uin out of memory and tells the backend, but the row stays in the file.
    EXPECT_EQ(userRows(), QStringList{QStringLiteral("91|冯五|NULL")});

    // Known in memory, row gone: refused after leaving memory; no request.
    ASSERT_EQ(ContactBook::addUser(*userRecord(QStringLiteral("92"))), 0);
    runSql(QStringLiteral("delete from tb_users where f_uin = '92'"));
    backend().clear();
    EXPECT_FALSE(ContactBook::delUser(QStringLiteral("92")));
    EXPECT_FALSE(ContactBook::userExist(QStringLiteral("92")));
    EXPECT_TRUE(backend().requests(CmdRemoveContact).isEmpty());

    // Refused by the backend: false, memory already changed.
    ASSERT_EQ(ContactBook::addUser(*userRecord(QStringLiteral("93"))), 0);
    backend().queueReply(CmdRemoveContact, fake::Reply::code(4));
    EXPECT_FALSE(ContactBook::delUser(QStringLiteral("93")));
    EXPECT_FALSE(ContactBook::userExist(QStringLiteral("93")));
    EXPECT_EQ(rows(m_user, QStringLiteral("select count(*) from tb_users where f_uin = '93'")),
              QStringList{QStringLiteral("1")});
}

TEST_F(ContactBookTest, CurrentUserInfoIsReadOnceAndKept)
{
    signIn(QStringLiteral("10013"));
    // No own row: null each time, and each time the database is asked again.
    EXPECT_EQ(ContactBook::currentUserInfo(), nullptr);
    runSql(QStringLiteral("insert into tb_users (f_uin, f_name, f_phone, group_id) values ('10013', '自己', '158', 2)"));
    const SimpleUserInfo* me = ContactBook::currentUserInfo();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->uin(), QStringLiteral("10013"));
    EXPECT_EQ(me->name(), QStringLiteral("自己"));
    EXPECT_EQ(me->phone(), QStringLiteral("158"));
    EXPECT_EQ(me->groupId(), 2);
    // The second call returns the same pointer, so the record is read once and kept for the
    // session.
    EXPECT_EQ(ContactBook::currentUserInfo(), me);

    // modifyUser replaces the row, the kept record stays as it was read.
    Owned<SimpleUserInfo> changed(me->clone());
    changed->setName(QStringLiteral("改过"));
    // The clone carries group_id, which is why the rewritten row keeps group 2.
    ContactBook::modifyUser(*changed);
    EXPECT_EQ(userRows(QStringLiteral("f_uin, f_name, group_id")), QStringList{QStringLiteral("10013|改过|2")});
    // The kept record is not refreshed by modifyUser.
    EXPECT_EQ(ContactBook::currentUserInfo()->name(), QStringLiteral("自己"));
}

TEST_F(ContactBookTest, ModifyUserOfAnUnknownUserInsertsTheRow)
{
    signIn(QStringLiteral("10014"));
    ContactBook::modifyUser(*userRecord(QStringLiteral("4100000000"), QStringLiteral("新")));
    EXPECT_EQ(userRows(QStringLiteral("f_uin, f_name")), QStringList{QStringLiteral("4100000000|新")});
    // modifyUser writes the row but does not add the uin to memory.
    EXPECT_FALSE(ContactBook::userExist(QStringLiteral("4100000000")));
}

TEST_F(ContactBookTest, GetUserInfoReadsTheStoredRecordUntilTheConnectionCloses)
{
    signIn(QStringLiteral("10015"));
    ASSERT_EQ(ContactBook::addUser(*userRecord(QStringLiteral("4000000005"), QStringLiteral("大号"))), 0);
    Owned<SimpleUserInfo> user(ContactBook::getUserInfo(QStringLiteral("4000000005")));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uin(), QStringLiteral("4000000005"));
    EXPECT_EQ(user->name(), QStringLiteral("大号"));
    EXPECT_EQ(ContactBook::getUserInfo(QStringLiteral("4000000006")), nullptr);

    // After the connection closes, database reads give null or false, while the memory layer still
    // answers userExist.
    ContactBook::unInitilize();
    EXPECT_EQ(ContactBook::getUserInfo(QStringLiteral("4000000005")), nullptr);
    EXPECT_TRUE(ContactBook::userExist(QStringLiteral("4000000005")));  // memory still answers
    EXPECT_EQ(ContactBook::enumGroups(), nullptr);
    QList<SimpleUserInfo*> none;
    EXPECT_FALSE(ContactBook::enumSimpleUsers(QStringLiteral("any"), none));
}

TEST_F(ContactBookTest, EnumSimpleUsersOfAGroupReadsTheStoredMembers)
{
    signIn(QStringLiteral("10016"));
    ASSERT_EQ(ContactBook::addGroup(QStringLiteral("班组")), 0);
    // The id comes from the database, because addGroup reports only success or refusal.
    const QString id = rows(m_user, QStringLiteral("select group_id from tb_user_group where group_name = '班组'")).value(0);
    ASSERT_FALSE(id.isEmpty());
    for (const char* uin : {"501", "502"}) {
        Owned<SimpleUserInfo> member(createSimpleUserInfo(QStringLiteral("成员"), QString::fromLatin1(uin), id.toInt()));
        ASSERT_EQ(ContactBook::addUser(*member), 0);
    }
    ASSERT_EQ(ContactBook::addUser(*userRecord(QStringLiteral("503"))), 0);  // in no group

    QList<SimpleUserInfo*> members;
    ASSERT_TRUE(ContactBook::enumSimpleUsers(QStringLiteral("班组"), members));
    QStringList uins;
    for (SimpleUserInfo* member : members) {
        uins << member->uin();
        EXPECT_EQ(member->groupId(), id.toInt());
        // The caller owns each record in the list and must release it.
        member->release();
    }
    uins.sort();
    EXPECT_EQ(uins, QStringList({"501", "502"}));

    DebugLog log;
    QList<SimpleUserInfo*> unknown;
    EXPECT_FALSE(ContactBook::enumSimpleUsers(QStringLiteral("没有"), unknown));
    EXPECT_TRUE(unknown.isEmpty());
    // An unknown group name gives false with an empty list, and the log line includes the SQL that
    // queried tb_user_group.
    EXPECT_TRUE(log.contains(QStringLiteral(",SQL:"))) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("tb_user_group")));
}

TEST_F(ContactBookTest, GroupsAreAddedRenamedAndDeletedThroughTheNameSet)
{
    signIn(QStringLiteral("10017"));
    EXPECT_EQ(groupNames(), QStringList());
    EXPECT_EQ(ContactBook::addGroup(QStringLiteral("同事")), 0);
    EXPECT_EQ(ContactBook::addGroup(QStringLiteral("家人")), 0);
    // A name already in the set is refused with 1.
    EXPECT_EQ(ContactBook::addGroup(QStringLiteral("同事")), 1);
    EXPECT_EQ(groupNames(), QStringList({"同事", "家人"}));

    struct Rename {
        const char* from;
        const char* to;
        int result;
    };
    // Renames are refused when the new name exists or the old name does not. Only renaming to a
    // free name succeeds and moves both the row and the set entry.
    const Rename renames[] = {
        {"同事", "同事", 1},  // the new name exists
        {"朋友", "旧友", 1},  // the old name does not
        {"家人", "同事", 1},
        {"同事", "工友", 0},
    };
    for (const Rename& rename : renames)
        EXPECT_EQ(ContactBook::modifyGroup(QString::fromUtf8(rename.from), QString::fromUtf8(rename.to)), rename.result)
            << rename.from << " -> " << rename.to;
    // The first group keeps its id and now carries the new name, so it is listed first.
    EXPECT_EQ(groupRows(), QStringList({"工友", "家人"}));

    // Deleting a name that does not exist still returns true.
    EXPECT_TRUE(ContactBook::delGroup(QStringLiteral("不存在")));
    EXPECT_TRUE(ContactBook::delGroup(QStringLiteral("家人")));
    EXPECT_EQ(groupRows(), QStringList{QStringLiteral("工友")});
    // Once deleted, the name can be added again.
    EXPECT_EQ(ContactBook::addGroup(QStringLiteral("家人")), 0);
    EXPECT_EQ(groupNames(), QStringList({"家人", "工友"}));
}

TEST_F(ContactBookTest, EnumGroupsReadsTheNumberTheDatabaseGave)
{
    signIn(QStringLiteral("10018"));
    ASSERT_EQ(ContactBook::addGroup(QStringLiteral("甲方")), 0);
    ASSERT_EQ(ContactBook::addGroup(QStringLiteral("乙方")), 0);
    Iterator<IUserGroup*>* groups = ContactBook::enumGroups();
    ASSERT_NE(groups, nullptr);
    QMap<QString, int> ids;
    for (IUserGroup** group = groups->current(); group; group = groups->next())
        ids.insert((*group)->groupName(), (*group)->groupId());
    groups->release();
    for (const QString& name : {QStringLiteral("甲方"), QStringLiteral("乙方")})
        EXPECT_EQ(QString::number(ids.value(name)),
                  rows(m_user, QStringLiteral("select group_id from tb_user_group where group_name = '%1'").arg(name)).value(0));
    EXPECT_NE(ids.value(QStringLiteral("甲方")), ids.value(QStringLiteral("乙方")));
}

TEST_F(ContactBookTest, GroupChangesTheDatabaseRefusesLeaveTheNameSetAlone)
{
    signIn(QStringLiteral("10019"));
    // A row the name set does not know: the database's unique names refuse it.
    runSql(QStringLiteral("insert into tb_user_group (group_name) values ('暗组')"));
    EXPECT_EQ(ContactBook::addGroup(QStringLiteral("暗组")), 1);
    // modifyGroup checks the name set first, so a row known only to the database cannot be
    // renamed.
    EXPECT_EQ(ContactBook::modifyGroup(QStringLiteral("暗组"), QStringLiteral("x")), 1);  // still unknown

    ASSERT_EQ(ContactBook::addGroup(QStringLiteral("明组")), 0);
    // The database refuses the duplicate name. The old row keeps its name and the set still holds
    // the old name, which the next rename relies on.
    EXPECT_EQ(ContactBook::modifyGroup(QStringLiteral("明组"), QStringLiteral("暗组")), 1);
    EXPECT_EQ(groupRows(), QStringList({"暗组", "明组"}));
    // The old name is still known: it can be renamed to a free name.
    EXPECT_EQ(ContactBook::modifyGroup(QStringLiteral("明组"), QStringLiteral("新组")), 0);
    EXPECT_EQ(groupRows(), QStringList({"暗组", "新组"}));
}

TEST_F(ContactBookTest, HostileGroupNamesAreStoredAsText)
{
    signIn(QStringLiteral("10020"));
    // Quotes, a semicolon and a comment marker must end up as the literal group name, which the
    // stored row and the intact tb_users table show.
    const QString hostile = QStringLiteral("x'); drop table tb_users;--");
    EXPECT_EQ(ContactBook::addGroup(hostile), 0);
    EXPECT_EQ(groupRows(), QStringList{hostile});
    EXPECT_EQ(ContactBook::modifyGroup(hostile, QStringLiteral("O'Brien")), 0);
    EXPECT_EQ(groupNames(), QStringList{QStringLiteral("O'Brien")});
    EXPECT_EQ(rows(m_user, QStringLiteral("select count(*) from tb_users")), QStringList{QStringLiteral("0")});
    QList<SimpleUserInfo*> members;
    // A name containing a quote still finds its group, here with no members.
    EXPECT_TRUE(ContactBook::enumSimpleUsers(QStringLiteral("O'Brien"), members));
    EXPECT_TRUE(ContactBook::delGroup(QStringLiteral("O'Brien")));
    EXPECT_EQ(groupRows(), QStringList());
}

TEST_F(ContactBookTest, ASecondUserGetsASessionAndStoragesOfItsOwn)
{
    signIn(QStringLiteral("10021"));
    ASSERT_EQ(ContactBook::addUser(*userRecord(QStringLiteral("601"))), 0);
    ASSERT_EQ(ContactBook::addGroup(QStringLiteral("一组")), 0);
    runSql(QStringLiteral("insert into tb_users (f_uin, f_name) values ('10021', '前一位')"));
    ASSERT_NE(ContactBook::currentUserInfo(), nullptr);
    // Signing out ends the session; the next signIn opens a fresh copy for the other user.
    ContactBook::unInitilize();  // signed out

    signIn(QStringLiteral("10022"));
    EXPECT_EQ(ContactBook::currentUserInfo(), nullptr);  // no own row yet
    runSql(QStringLiteral("insert into tb_users (f_uin, f_name) values ('10022', '后一位')"));
    ASSERT_NE(ContactBook::currentUserInfo(), nullptr);
    EXPECT_EQ(ContactBook::currentUserInfo()->name(), QStringLiteral("后一位"));
    EXPECT_FALSE(ContactBook::userExist(QStringLiteral("601")));
    EXPECT_EQ(ContactBook::getUserInfo(QStringLiteral("601")), nullptr);
    // Names and uins from the previous user's file are unknown here, so the same group name can be
    // added again.
    EXPECT_EQ(ContactBook::addGroup(QStringLiteral("一组")), 0);
    ASSERT_EQ(ContactBook::addUser(*userRecord(QStringLiteral("602"))), 0);
    // New requests name the new signed-in user.
    EXPECT_EQ(argsOf(CmdAddContact), QStringList({"10022", "602"}));
    // The first user's file still holds its own row and the contact added before signing out.
    EXPECT_EQ(rows(QStringLiteral("10021"), QStringLiteral("select f_uin from tb_users order by f_uin")),
              QStringList({"10021", "601"}));
}

} // namespace
