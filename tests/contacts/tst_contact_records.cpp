// The address book's records, the shared record template and the list iterators.
#include "ContactRecords.h"
#include "Iterator.h"
#include "details/ContactRecordImpls.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Checks the address book record classes through their interfaces: which columns a setter or
// fromPb fills, the table, key and field names each record reports, how uins convert between text
// and 32-bit numbers, and what toChangedPb writes with and without a snapshot. CopyableRecord and
// the counting classes make the shared KXDataBaseImpl template and the iterator types observable,
// so the tests can see the snapshot handed to the hook and count releases. Every record is held
// through Owned, and its IBaseReleaser deleter ends it when the test scope closes.
template <class T>
using Owned = std::unique_ptr<T, IBaseReleaser>;

TEST(BusinessCard, NewCardIsEmptyAndASetterAddsOneColumn)
{
    Owned<IBusinessCard> card(createBusinessCard());
    for (const QString& value : {card->name(), card->company(), card->companyType(), card->jobType(),
                                 card->phone(), card->province(), card->city(), card->uin()})
        EXPECT_TRUE(value.isEmpty());
    // A new card holds no columns at all, not empty ones; each getter answers an empty string for
    // an absent column.
    EXPECT_TRUE(card->ormObject()->metaData().isEmpty());

    card->setName(QStringLiteral("张三"));
    EXPECT_EQ(card->name(), QStringLiteral("张三"));
    // A setter creates exactly the one column it names.
    EXPECT_EQ(card->ormObject()->metaData().keys(), QStringList{QStringLiteral("f_name")});
}

TEST(BusinessCard, DescribesItsRowOfTheUserTable)
{
    Owned<IBusinessCard> card(createBusinessCard());
    const ostrel::IORMObejct* row = card->ormObject();
    EXPECT_STREQ(row->relativeTable(), "tb_users");
    EXPECT_EQ(row->primaryKeys(), QStringList{QStringLiteral("f_uin")});
    // The expected list fixes the order of the eight query fields.
    EXPECT_EQ(row->queryFields(),
              QStringList({"f_name", "f_phone", "f_uin", "f_company", "f_job_type", "f_province", "f_city",
                           "f_company_type"}));
}

// 4000000001 does not fit a signed 32-bit int, so an exact "4000000001" shows the uin is converted
// as unsigned.
TEST(BusinessCard, FromPbFillsEveryCardColumnAndKeepsLargeUinsExact)
{
    pb_user_t_info info;
    info.set_f_uin(4000000001u);  // above 2^31
    info.set_f_province("广东");
    info.set_f_city("深圳");
    info.set_f_phone("13800000000");
    info.set_f_name("李四");
    info.set_f_company_type("施工");
    info.set_f_company("建工集团");
    info.set_f_years_of_working("5");
    info.set_f_job_type("项目经理");
    info.set_f_job_title("工程师");

    Owned<IBusinessCard> card(createBusinessCard());
    card->fromPb(info);
    EXPECT_EQ(card->uin(), QStringLiteral("4000000001"));
    EXPECT_EQ(card->province(), QStringLiteral("广东"));
    EXPECT_EQ(card->city(), QStringLiteral("深圳"));
    EXPECT_EQ(card->phone(), QStringLiteral("13800000000"));
    EXPECT_EQ(card->name(), QStringLiteral("李四"));
    EXPECT_EQ(card->companyType(), QStringLiteral("施工"));
    EXPECT_EQ(card->company(), QStringLiteral("建工集团"));
    EXPECT_EQ(card->jobType(), QStringLiteral("项目经理"));
    // Only the card's eight columns; years of working and job title are not read.
    EXPECT_EQ(card->ormObject()->metaData().size(), 8);
}

TEST(SimpleUser, FriendEntryCopiesEveryFieldByName)
{
    pb_user_t_friend entry;
    entry.set_f_uin(3000000000u);
    entry.set_f_name("王五");
    entry.set_f_phone("13900000000");
    entry.set_f_remark("老同学");
    entry.set_f_flag(3);

    Owned<SimpleUserInfo> user(simpleUserFromFriend(entry));
    EXPECT_EQ(user->uin(), QStringLiteral("3000000000"));
    EXPECT_EQ(user->name(), QStringLiteral("王五"));
    EXPECT_EQ(user->phone(), QStringLiteral("13900000000"));
    // groupId answers 0 when the group_id column is missing, because the friend entry does not
    // provide one.
    EXPECT_EQ(user->groupId(), 0);  // a friend entry has no group_id column
    EXPECT_EQ(user->userKind(), 0);
    const ostrel::ORMColumnMap& columns = user->ormObject()->metaData();
    EXPECT_EQ(columns.value(QStringLiteral("f_remark")).toString(), QStringLiteral("老同学"));
    EXPECT_EQ(columns.value(QStringLiteral("f_flag")).toInt(), 3);
    EXPECT_FALSE(columns.contains(QStringLiteral("group_id")));
}

TEST(SimpleUser, RecommendationIsOfKindOneAndCloneKeepsKindAndColumns)
{
    pb_user_t_recommend_friend entry;
    entry.set_f_uin(77);
    entry.set_f_name("推荐");
    entry.set_f_weight(9);

    Owned<SimpleUserInfo> user(simpleUserFromRecommendation(entry));
    // A recommendation record reports kind 1, while a friend entry reports 0.
    EXPECT_EQ(user->userKind(), 1);
    EXPECT_EQ(user->uin(), QStringLiteral("77"));
    EXPECT_EQ(user->name(), QStringLiteral("推荐"));
    // Only uin and name become columns; f_weight is set above but not stored.
    EXPECT_EQ(user->ormObject()->metaData().size(), 2);

    Owned<SimpleUserInfo> copy(user->clone());
    EXPECT_EQ(copy->userKind(), 1);
    EXPECT_EQ(copy->ormObject()->metaData(), user->ormObject()->metaData());
    // Renaming the clone leaves the original unchanged, so clone copies the column map rather than
    // sharing it.
    copy->setName(QStringLiteral("改名"));
    EXPECT_EQ(user->name(), QStringLiteral("推荐"));
}

TEST(SimpleUser, ThreeArgumentFactoryLeavesThePhoneEmpty)
{
    Owned<SimpleUserInfo> user(createSimpleUserInfo(QStringLiteral("赵六"), QStringLiteral("1234"), 5));
    EXPECT_EQ(user->name(), QStringLiteral("赵六"));
    EXPECT_EQ(user->uin(), QStringLiteral("1234"));
    EXPECT_EQ(user->groupId(), 5);
    EXPECT_TRUE(user->phone().isEmpty());
    // With no phone passed, the factory creates no f_phone column at all.
    EXPECT_FALSE(user->ormObject()->metaData().contains(QStringLiteral("f_phone")));
    EXPECT_EQ(user->state(), 0);
}

TEST(SimpleUser, ToRequestPersonWritesUinNameAndPhone)
{
    struct Case {
        const char* uin;
        quint32 expected;
    };
    // The uin text must parse as an unsigned 32-bit number: "42" gives 42 and "4294967295" the
    // maximum. Text that does not parse, the empty string and "4294967296", one past the maximum,
    // all give 0.
    const Case cases[] = {{"42", 42}, {"4294967295", 4294967295u}, {"abc", 0}, {"", 0}, {"4294967296", 0}};
    for (const Case& c : cases) {
        Owned<SimpleUserInfo> user(createSimpleUserInfo());
        user->setUin(QString::fromLatin1(c.uin));
        user->setName(QStringLiteral("孙七"));
        user->setPhone(QStringLiteral("13700000000"));
        pb_req_t_user person;
        // The cast to a const reference selects the const toPb overload that writes a request
        // person.
        static_cast<const SimpleUserInfo&>(*user).toPb(person);
        EXPECT_EQ(person.f_uin(), c.expected) << c.uin;
        EXPECT_EQ(person.f_name(), "孙七");
        EXPECT_EQ(person.f_phone(), "13700000000");
        // Columns the record never had, such as the job type, stay unset in the message.
        EXPECT_FALSE(person.has_f_job_type());
    }
}

TEST(UserGroupRecord, DescribesItsRowAndReadsItsColumns)
{
    // Built directly from the implementation class, so the ORM accessors can be called without
    // going through an interface.
    Owned<UserGroupImpl> group(new BaseImpl<UserGroupImpl>());
    EXPECT_STREQ(group->relativeTable(), "tb_user_group");
    EXPECT_EQ(group->primaryKeys(), QStringList{QStringLiteral("group_name")});
    EXPECT_EQ(group->queryFields(), QStringList({"group_id", "group_name"}));
    EXPECT_EQ(group->groupId(), 0);
    group->setGroupName(QStringLiteral("同事"));
    // Writing through rMetaData is the only way to set group_id here; the record has no setter for
    // it.
    group->rMetaData().insert(QStringLiteral("group_id"), 7);
    EXPECT_EQ(group->groupName(), QStringLiteral("同事"));
    EXPECT_EQ(group->groupId(), 7);
}

// moveFrom swaps the two maps rather than emptying the source: second ends up with first's
// columns.
TEST(Records, MoveFromExchangesTheColumnMaps)
{
    Owned<IBusinessCard> first(createBusinessCard());
    Owned<IBusinessCard> second(createBusinessCard());
    first->setName(QStringLiteral("a"));
    first->setCity(QStringLiteral("c"));
    second->setPhone(QStringLiteral("p"));

    first->moveFrom(second.get());
    EXPECT_EQ(first->ormObject()->metaData().keys(), QStringList{QStringLiteral("f_phone")});
    EXPECT_EQ(second->ormObject()->metaData().keys(), QStringList({"f_city", "f_name"}));
    EXPECT_EQ(second->name(), QStringLiteral("a"));
}

// Address book records cannot restore, so snapshot throws with the message checked below and keeps
// no copy.
TEST(Records, SnapshotOfAnAddressBookRecordThrowsAndHoldsNone)
{
    Owned<IBusinessCard> card(createBusinessCard());
    try {
        card->snapshot();
        FAIL() << "snapshot should throw";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "un implement restore");
    }
    // With no snapshot every column counts as changed.
    card->setName(QStringLiteral("周八"));
    card->setUin(QStringLiteral("99"));
    pb_user_t_info info;
    EXPECT_TRUE(card->toChangedPb(info));
    EXPECT_EQ(info.f_name(), "周八");
    EXPECT_EQ(info.f_uin(), 99u);
    EXPECT_FALSE(info.has_f_phone());
}

TEST(Records, ToChangedPbOfAnEmptyRecordWritesNothing)
{
    Owned<IBusinessCard> card(createBusinessCard());
    pb_user_t_info info;
    // An empty record has nothing to write, so the call returns false and the message stays at
    // zero bytes.
    EXPECT_FALSE(card->toChangedPb(info));
    EXPECT_EQ(info.ByteSizeLong(), 0u);
}

// A record that can be copied, as the project records are: the shared template
// then writes only what changed since the snapshot, plus what its hook adds.
class CopyableRecord : public KXDataBaseImpl<IDVNData>
{
public:
    const char* relativeTable() const override { return "tb_users"; }
    const QStringList& primaryKeys() const override { return m_keys; }
    const QStringList& queryFields() const override { return m_keys; }
    // Copies the column map into a new record of the same kind, which is what snapshot needs to
    // hold a copy.
    IDVNData* restore() const override
    {
        auto* copy = new BaseImpl<CopyableRecord>();
        copy->rMetaData() = metaData();
        return copy;
    }

    // Set by a test to make the hook add a field and report that it wrote something.
    bool writeExtra = false;
    IDVNData* extraSawSnapshot = nullptr;

protected:
    // Keeps the snapshot pointer it was handed, so a test can check that the template passes the
    // held copy.
    bool toPbExtra(IDVNData* snapshot, google::protobuf::Message& message) override
    {
        extraSawSnapshot = snapshot;
        if (writeExtra)
            static_cast<pb_user_t_info&>(message).set_f_job_title("extra");
        return writeExtra;
    }

private:
    // Serves as both the primary key list and the query field list.
    QStringList m_keys{QStringLiteral("f_uin")};
};

TEST(Records, ToChangedPbWritesOnlyTheColumnsChangedSinceTheSnapshot)
{
    Owned<CopyableRecord> record(new BaseImpl<CopyableRecord>());
    record->setValue(QStringLiteral("f_name"), QStringLiteral("old"));
    record->setValue(QStringLiteral("f_city"), QStringLiteral("same"));
    // The template keeps the restored copy and hands back its pointer; the test does not own it.
    IDVNData* held = record->snapshot();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->ormObject()->metaData(), record->metaData());

    pb_user_t_info unchanged;
    // Equal maps give false, and the hook is still called with the held snapshot.
    EXPECT_FALSE(record->toChangedPb(unchanged));
    EXPECT_EQ(record->extraSawSnapshot, held);

    record->setValue(QStringLiteral("f_name"), QStringLiteral("new"));
    // A column missing from the snapshot counts as changed.
    record->setValue(QStringLiteral("f_phone"), QStringLiteral("123"));  // absent from the snapshot
    pb_user_t_info changed;
    EXPECT_TRUE(record->toChangedPb(changed));
    EXPECT_EQ(changed.f_name(), "new");
    EXPECT_EQ(changed.f_phone(), "123");
    // f_city holds the same value as in the snapshot and is not written.
    EXPECT_FALSE(changed.has_f_city());

    // A fresh snapshot replaces the held one; then only the hook writes.
    record->snapshot();
    record->writeExtra = true;
    pb_user_t_info extra;
    // The result is true because the hook alone wrote a field.
    EXPECT_TRUE(record->toChangedPb(extra));
    EXPECT_EQ(extra.f_job_title(), "extra");
    EXPECT_FALSE(extra.has_f_name());
}

// Counts releases of the elements of a list.
class Counted : public IDVNData
{
public:
    explicit Counted(int* released) : m_released(released) {}
    // Counts before deleting itself, so the count stays readable through the pointer to the test's
    // int.
    void release() override
    {
        ++*m_released;
        delete this;
    }
    const ostrel::IORMObejct* ormObject() const override { return nullptr; }
    ostrel::IORMObejct* ormObject() override { return nullptr; }
    IDVNData* restore() const override { return nullptr; }
    void copyFrom(IDVNData*) override {}
    void moveFrom(IDVNData*) override {}
    IDVNData* snapshot() override { return nullptr; }
    bool toChangedPb(google::protobuf::Message&) override { return false; }

private:
    int* m_released;
};

// Counts in the destructor rather than in release, so it also shows groups that destroy their
// users by other paths.
class CountedUser : public SimpleUserInfoImpl
{
public:
    explicit CountedUser(int* released) : m_released(released) {}
    ~CountedUser() override { ++*m_released; }

private:
    int* m_released;
};

TEST(Iterators, WalkToTheEndThenAnswerNull)
{
    std::vector<int> values{1, 2, 3};
    // Wraps the vector by reference: current and next return pointers into it, then null once the
    // end is reached.
    Iterator<int>* it = new IteratorImpl<std::vector<int>>(values);
    ASSERT_FALSE(it->isEnd());
    EXPECT_EQ(*it->current(), 1);
    EXPECT_EQ(*it->next(), 2);
    EXPECT_EQ(*it->next(), 3);
    EXPECT_EQ(it->next(), nullptr);
    EXPECT_TRUE(it->isEnd());
    // Past the end, both current and further next calls keep answering null.
    EXPECT_EQ(it->current(), nullptr);
    EXPECT_EQ(it->next(), nullptr);
    it->release();
    EXPECT_EQ(values.size(), 3u);  // not owned

    std::vector<int> none;
    // An empty vector is at its end from the start.
    Iterator<int>* empty = new IteratorImpl<std::vector<int>>(none);
    EXPECT_TRUE(empty->isEnd());
    EXPECT_EQ(empty->current(), nullptr);
    empty->release();
}

TEST(Iterators, KeepObjectReleasesEveryElementOnRelease)
{
    int released = 0;
    std::vector<IDVNData*> objects{new Counted(&released), new Counted(&released), new Counted(&released)};
    // Takes the vector of pointers by move and releases each element when the iterator is
    // released.
    Iterator<IDVNData*>* it = new KeepObjectIteratorImpl<std::vector<IDVNData*>>(std::move(objects));
    IDVNData** first = it->current();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(*first, nullptr);
    it->next();
    EXPECT_EQ(released, 0);
    it->release();
    // All three are released, including the one returned by current, so callers must not release
    // elements they read.
    EXPECT_EQ(released, 3);  // also the ones handed out as current()
}

TEST(Iterators, KeepValueDestroysTheGroupsAndTheirUsers)
{
    int released = 0;
    std::vector<UserGroup> groups(1);
    groups[0].users.push_back(new BaseImpl<CountedUser>(&released));
    groups[0].users.push_back(new BaseImpl<CountedUser>(&released));
    groups[0].extra = new Counted(&released);

    // Owns the moved groups by value; releasing the iterator destroys them, which releases the two
    // users and the extra.
    Iterator<UserGroup>* it = new KeepValueIteratorImpl<std::vector<UserGroup>>(std::move(groups));
    ASSERT_NE(it->current(), nullptr);
    EXPECT_EQ(it->current()->users.size(), 2u);
    // A single group means the first next already reaches the end.
    EXPECT_EQ(it->next(), nullptr);
    EXPECT_EQ(released, 0);
    it->release();
    EXPECT_EQ(released, 3);
}

TEST(Iterators, MovedUserGroupOwnsItsUsersOnce)
{
    int released = 0;
    {
        UserGroup group;
        group.users.push_back(new BaseImpl<CountedUser>(&released));
        // Move construction and move assignment each pass the user pointers on and leave the
        // source vector empty.
        UserGroup moved(std::move(group));
        UserGroup assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.users.size(), 1u);
        EXPECT_TRUE(group.users.empty());
    }
    // One destruction for the single user proves it was not freed twice when the three groups went
    // out of scope.
    EXPECT_EQ(released, 1);
}

} // namespace
