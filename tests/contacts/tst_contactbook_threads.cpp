// The data-store thread saves the user's card while the user-interface thread
// reads and changes the address book: nothing may crash or race (this program
// is also run in the sanitizer build).
#include "ContactBook.h"
#include "ContactTestEnvironment.h"

#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// AddGlobalTestEnvironment takes ownership of the environment and runs its set-up before the test;
// the test then reaches the fake backend and the database paths through its static calls.
auto* const environment = ::testing::AddGlobalTestEnvironment(new ContactTestEnvironment);

template <class T>
using Owned = std::unique_ptr<T, IBaseReleaser>;

TEST(ContactBookThreads, SaveOnASecondThreadWhileTheFirstReads)
{
    const QString me = QStringLiteral("30001");
    ASSERT_TRUE(ContactBook::initialize(me, ProgramState(0)));
    // Every friend-card request is answered with this reply, so getFriendCard("7") on the reading
    // thread yields a card on each pass.
    pb_clt_t_user friendReply;
    friendReply.mutable_f_friend_info()->set_f_uin(7);
    ContactTestEnvironment::backend().setReply(CmdFriendCard, fake::Reply::message(friendReply));

    const int saves = 40;
    std::atomic<int> saved{0};
    std::atomic<bool> done{false};
    // Each save builds its own card, so the only thing shared between the threads is the address
    // book itself.
    std::thread dataStore([&] {
        for (int i = 0; i < saves; ++i) {
            Owned<IBusinessCard> card(createBusinessCard());
            card->setUin(me);
            card->setName(QStringLiteral("第%1次").arg(i));
            card->setCity(QStringLiteral("城市"));
            if (ContactBook::save(card.get()))
                ++saved;
        }
        // The reading loop checks this before each pass, so it may make no pass at all if the
        // saves finish first; EXPECT_GT(reads, 0) then flags that.
        done = true;
    });

    int reads = 0;
    while (!done) {
        // The current user must stay 30001 even in the middle of a save; the stored row may be
        // missing early on, but once it is there its name carries the prefix that every save
        // writes.
        if (const SimpleUserInfo* current = ContactBook::currentUserInfo())
            EXPECT_EQ(current->uin(), me);
        Owned<SimpleUserInfo> stored(ContactBook::getUserInfo(me));
        if (stored)
            EXPECT_TRUE(stored->name().startsWith(QStringLiteral("第")));
        ContactBook::userExist(me);
        // Each pass uses a new group name and removes that group again, so the groups table keeps
        // changing under the other thread without growing.
        const QString group = QStringLiteral("组%1").arg(reads);
        EXPECT_EQ(ContactBook::addGroup(group), 0);
        if (Iterator<IUserGroup*>* groups = ContactBook::enumGroups())
            groups->release();
        EXPECT_TRUE(ContactBook::delGroup(group));
        Owned<IBusinessCard> card(ContactBook::getFriendCard(QStringLiteral("7")));
        EXPECT_TRUE(card);
        ++reads;
    }
    dataStore.join();

    EXPECT_EQ(saved.load(), saves);
    EXPECT_GT(reads, 0);
    // The last save wins: with 40 saves the row must read "第39次", and the backend must have
    // received exactly one save-card request per save.
    EXPECT_EQ(sqliteValue(ContactTestEnvironment::database(me),
                          QStringLiteral("select f_name from tb_users where f_uin = '30001'")),
              QStringLiteral("第%1次").arg(saves - 1));
    EXPECT_EQ(ContactTestEnvironment::backend().requests(CmdSaveCard).size(), saves);
}

} // namespace
