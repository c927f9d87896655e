// The address book signed in offline (the backend client answers every
// request locally with success and an empty reply).
#include "ContactBook.h"
#include "OslTestFolder.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <memory>

namespace {

// Owned frees its object through IBaseReleaser instead of delete, so every object the address book
// hands out is given back even when an assertion returns early.
template <class T>
using Owned = std::unique_ptr<T, IBaseReleaser>;

TEST(ContactBookOffline, OfflineRequestsSucceedWithEmptyReplies)
{
    OslTestFolder folder;
    ASSERT_TRUE(folder.isReady());
    const QString me = QStringLiteral("40001");
    ASSERT_TRUE(ContactBook::initialize(me, ProgramState(1)));
    // Signed out again at the end, whatever happens: the address book is one
    // for the whole program.
    const auto signOut = qScopeGuard([] { ContactBook::unInitilize(); });
    const QString database = folder.databasePath(me);

    // Offline, the friend list still comes back as an iterator whose current group exists but
    // holds no users; it is not held by Owned, so it is released by hand.
    Iterator<UserGroup>* friends = ContactBook::enumSimpleUsers();
    ASSERT_NE(friends, nullptr);
    ASSERT_NE(friends->current(), nullptr);
    EXPECT_TRUE(friends->current()->users.empty());
    friends->release();

    // Friend "5" still gets a card, built from the empty reply: its uin reads "0" and each text
    // field checked below is empty.
    Owned<IBusinessCard> card(ContactBook::getFriendCard(QStringLiteral("5")));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->uin(), QStringLiteral("0"));
    for (const QString& value : {card->name(), card->phone(), card->province(), card->city(), card->company(),
                                 card->companyType(), card->jobType()})
        EXPECT_TRUE(value.isEmpty());

    // Adding a user offline writes the row to the local database at once, as the direct query on
    // the file shows, before delUser removes it again.
    Owned<SimpleUserInfo> user(createSimpleUserInfo(QStringLiteral("离线"), QStringLiteral("77"), 0));
    EXPECT_EQ(ContactBook::addUser(*user), 0);
    EXPECT_EQ(sqliteValue(database, QStringLiteral("select f_name from tb_users where f_uin = '77'")),
              QStringLiteral("离线"));
    EXPECT_TRUE(ContactBook::delUser(QStringLiteral("77")));

    Owned<IBusinessCard> mine(createBusinessCard());
    mine->setUin(me);
    mine->setName(QStringLiteral("我"));
    // Saving the user's own card reaches both the row for 40001 in the file and the in-memory
    // current user that currentUserInfo returns.
    EXPECT_TRUE(ContactBook::save(mine.get()));
    EXPECT_EQ(sqliteValue(database, QStringLiteral("select f_name from tb_users where f_uin = '40001'")),
              QStringLiteral("我"));
    ASSERT_NE(ContactBook::currentUserInfo(), nullptr);
    EXPECT_EQ(ContactBook::currentUserInfo()->name(), QStringLiteral("我"));
}

} // namespace
